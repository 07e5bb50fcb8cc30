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

// Each hands its page to the desktop's browser (xdg-open) and returns whether it could be
// handed on. A missing page, and a browser that does not come up (no xdg-open, or xdg-open
// failing), show a message box naming the page's file.
bool ShowHelpContents();
bool ShowHelpKeywordIndex();
bool ShowHelpOnHelp();
bool ShowHelpContext(int context);
// The browser is a program of its own: nothing to close at program end.
inline void QuitHelp() {}

// Tests: replaces the call that hands a URL to the desktop, false for a browser that did not
// come up (empty restores xdg-open).
void SetHelpOpenerForTest(std::function<bool(const QUrl&)> opener);

}  // namespace zolt
