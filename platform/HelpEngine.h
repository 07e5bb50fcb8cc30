// The program's help: our own HTML pages in the folder "help" that comes with the program
// (beside the program file in the build, share/zolt/help installed), opened in the
// desktop's browser.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace zolt {

// The folder of the help pages (ends in "/"): ZOLT_HELP_DIR when set, else "help/" in the
// directory of the files that come with the program (ProgramDataDir).
QString HelpDirectory();

// Page file names of the help commands.
QString HelpContentsPage();      // contents
QString HelpKeywordIndexPage();  // keyword search
QString HelpOnHelpPage();        // using help
// The topic page of a context number ("topic<n>.html"); unknown numbers get the contents.
QString HelpContextPage(int context);

// Each opens its page and returns whether the browser could be asked to; a failure shows
// a message box with the page's path.
bool ShowHelpContents();
bool ShowHelpKeywordIndex();
bool ShowHelpOnHelp();
bool ShowHelpContext(int context);
// The browser is a program of its own: nothing to close at program end.
inline void QuitHelp() {}

// Tests: replaces the call that hands a URL to the desktop (empty restores it).
void SetHelpOpenerForTest(std::function<bool(const QUrl&)> opener);

}  // namespace zolt
