#include <gtest/gtest.h>

#include <QFileInfo>
#include <QUrl>
#include <vector>

#include "platform/HelpEngine.h"
#include "support/message_recorder.h"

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
    SetHelpOpenerForTest({});
  }
  std::vector<QUrl> opened;
  test::MessageRecorder messages;
  bool browserWorks = true;
};

TEST_F(HelpTest, EveryContextNumberOfTheDialogsHasAPageOfItsOwn) {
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
  ASSERT_EQ(opened.size(), 3u);
  for (const QUrl& url : opened) {
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << url.toString().toStdString();
  }
  EXPECT_TRUE(opened[0].toLocalFile().endsWith(HelpContentsPage()));
  EXPECT_TRUE(opened[1].toLocalFile().endsWith(HelpKeywordIndexPage()));
  EXPECT_TRUE(opened[2].toLocalFile().endsWith(HelpOnHelpPage()));
}

TEST_F(HelpTest, NoBrowserOrNoPageGivesAMessageNotAHang) {
  browserWorks = false;
  EXPECT_FALSE(ShowHelpContents());
  ASSERT_EQ(messages.shown.size(), 1u);
  qputenv("ZOLT_HELP_DIR", "/nonexistent-help-dir");
  browserWorks = true;
  EXPECT_FALSE(ShowHelpOnHelp());
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(opened.size(), 1u);  // a missing page is not handed to the browser
}

}  // namespace
}  // namespace zolt
