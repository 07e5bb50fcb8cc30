/*
 * Checks that help commands resolve to existing HTML pages and hand them to a browser, and that
 * the user gets a message naming the file when that fails. One fixture replaces the opener with a
 * recording lambda, so its tests see the URLs without starting a process. The other leaves the
 * opener as it is and puts a small xdg-open script on PATH, so the result comes back later through
 * the event loop. Both set ZOLT_HELP_DIR before a page is looked up and unset it afterwards,
 * because the environment is shared by the whole test process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/HelpEngine.h"
#include "platform/sjis.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("ZOLT_HELP_DIR", ZOLT_SOURCE_DIR "/assets/help");
    SetHelpOpenerForTest([this](const QUrl& url) {
      opened.push_back(url);
      return browserWorks;
    });
  }
  void TearDown() override {
    qunsetenv("ZOLT_HELP_DIR");
    // The opener captures this fixture, so it has to be taken out before the fixture is destroyed.
    SetHelpOpenerForTest({});
  }
  std::vector<QUrl> opened;
  test::MessageRecorder messages;
  // The recording opener's answer, read at the time of the call, so a test can change it between
  // two commands.
  bool browserWorks = true;
};

TEST_F(HelpTest, EveryContextNumberOfTheDialogsHasAPageOfItsOwn) {
  // A number without an entry falls back to the contents page, so the comparison with that page is
  // what shows a forgotten entry.
  const int contexts[] = {100,  104,  1000, 4000, 6000, 9000, 13000, 14000,
                          8001, 8002, 8003, 8004, 8005, 8006, 8007,  8008};
  for (int context : contexts) {
    const QString page = HelpContextPage(context);
    EXPECT_NE(page, HelpContentsPage()) << context;
    EXPECT_TRUE(QFileInfo::exists(HelpDirectory() + page)) << context;
    EXPECT_TRUE(ShowHelpContext(context));
  }
  EXPECT_EQ(opened.size(), std::size(contexts));
  EXPECT_TRUE(messages.shown.empty());
  // An unknown number opens the contents.
  EXPECT_EQ(HelpContextPage(4242), HelpContentsPage());
}

TEST_F(HelpTest, MenuCommandsOpenTheirPagesAsFileUrls) {
  EXPECT_TRUE(ShowHelpContents());
  EXPECT_TRUE(ShowHelpKeywordIndex());
  EXPECT_TRUE(ShowHelpOnHelp());
  // Stops the test here on a wrong count, since entries 0 to 2 are indexed below.
  ASSERT_EQ(opened.size(), 3u);
  for (const QUrl& url : opened) {
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << url.toString().toStdString();
  }
  EXPECT_TRUE(opened[0].toLocalFile().endsWith(HelpContentsPage()));
  EXPECT_TRUE(opened[1].toLocalFile().endsWith(HelpKeywordIndexPage()));
  EXPECT_TRUE(opened[2].toLocalFile().endsWith(HelpOnHelpPage()));
}

TEST_F(HelpTest, PagesWriteMenuCommandsAsTheMenuShowsThem) {
  // The menu shows "目次(&C)" as 目次(C) with the C underlined; a page never shows the "&".
  const QDir dir(HelpDirectory());
  const QStringList pages = dir.entryList({QStringLiteral("*.html")});
  // Without a page the loop would check nothing and still pass.
  ASSERT_FALSE(pages.empty());
  for (const QString& page : pages) {
    QFile file(dir.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    // Matches the accelerator both bare and as an HTML entity: "(&C)" and "(&amp;C)" are refused,
    // "(<u>C</u>)" passes.
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("\\((&|&amp;)[A-Z]\\)"))))
        << page.toStdString();
    if (page == HelpOnHelpPage()) {
      EXPECT_TRUE(html.contains(QString::fromUtf8("「目次(<u>C</u>)」")));
      EXPECT_TRUE(html.contains(QString::fromUtf8("「キーワードで検索(<u>S</u>)」")));
    }
  }
}

// The message that the page on using help promises: it names the page's file.
bool NamesTheFileToOpenByHand(const std::string& message, const QString& page) {
  // Messages are Shift-JIS while the literals here are UTF-8, so the text is converted before it
  // is compared.
  const std::string text = Utf8FromSjis(message);
  return text.find(
             "ブラウザでヘルプを開けませんでした。\r次のファイルを直接ブラウザで開いてください:"
             "\r") == 0 &&
         text.ends_with((HelpDirectory() + page).toStdString());
}

TEST_F(HelpTest, NoBrowserOrNoPageGivesAMessageNotAHang) {
  // The refusing opener still records its URL, which is the one entry that opened holds at the
  // end.
  browserWorks = false;
  EXPECT_FALSE(ShowHelpContents());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(NamesTheFileToOpenByHand(messages.shown[0], HelpContentsPage()))
      << Utf8FromSjis(messages.shown[0]);
  qputenv("ZOLT_HELP_DIR", "/nonexistent-help-dir");
  // With the browser working again, the second message can come from the absent page alone.
  browserWorks = true;
  EXPECT_FALSE(ShowHelpOnHelp());
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(Utf8FromSjis(messages.shown[1]),
            "ヘルプのページが見つかりません:\r/nonexistent-help-dir/usinghelp.html");
  EXPECT_EQ(opened.size(), 1u);  // a missing page is not handed to the browser
}

// The real hand-over: xdg-open as the desktop has it, here a stand-in on PATH.
class HelpThroughXdgOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("ZOLT_HELP_DIR", ZOLT_SOURCE_DIR "/assets/help");
    savedPath = qgetenv("PATH");
    // PATH is replaced, not extended, so an xdg-open installed on the machine cannot be found. The
    // script still runs, as it names /bin/sh in full and uses shell built-ins.
    qputenv("PATH", QByteArray::fromStdString(bin.Dir()));
  }
  void TearDown() override {
    qputenv("PATH", savedPath);
    qunsetenv("ZOLT_HELP_DIR");
  }
  // An xdg-open that notes its argument and ends with the given status.
  void InstallXdgOpen(int status) {
    const std::string script = bin / "xdg-open";
    // The temporary stream closes the file at the end of this statement. It must be closed before
    // the script is started, since Linux refuses to execute a file that is open for writing.
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << (bin / "asked") << "'\nexit " << status
                          << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  // Gives an empty string while the script has not yet written its file, so a test can poll it.
  std::string Asked() const {
    std::ifstream in(bin / "asked");
    std::string line;
    std::getline(in, line);
    return line;
  }
  test::TempDir bin;
  QByteArray savedPath;
  test::MessageRecorder messages;
};

TEST_F(HelpThroughXdgOpenTest, ABrowserThatComesUpGivesNoMessage) {
  InstallXdgOpen(0);
  EXPECT_TRUE(ShowHelpContents());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Asked().empty(); }, 5000));
  EXPECT_EQ(Asked(), (HelpDirectory() + HelpContentsPage()).toStdString());
  QTest::qWait(200);  // xdg-open's end is seen
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(HelpThroughXdgOpenTest, NoBrowserOrNoXdgOpenNamesTheFile) {
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "xdg-open finds no browser" : "no xdg-open");
    messages.shown.clear();
    // Does nothing in the first round; in the second it takes away the script that the first round
    // installed.
    std::filesystem::remove(bin / "xdg-open");
    if (installed) InstallXdgOpen(3);  // xdg-open's status for "no method available"
    EXPECT_TRUE(ShowHelpOnHelp());     // handed on; the failure comes back later
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, 5000));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(NamesTheFileToOpenByHand(messages.shown[0], HelpOnHelpPage()))
        << Utf8FromSjis(messages.shown[0]);
  }
}

}  // namespace
}  // namespace zolt
