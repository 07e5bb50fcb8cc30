#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <fstream>

#include "memo/Memdsp.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

class MemdspTest : public ::testing::Test {
 protected:
  // Closes the viewer once it is up, noting what it showed.
  void CloseWhenShown() {
    QTimer::singleShot(0, &viewer, [this] {
      shownCaption = viewer.windowTitle();
      caretBlock = viewer.Memo1->textCursor().blockNumber();
      caretColumn = viewer.Memo1->textCursor().positionInBlock();
      scrolledToEnd = viewer.Memo1->verticalScrollBar()->value() ==
                      viewer.Memo1->verticalScrollBar()->maximum();
      viewer.OKBtn->click();
    });
  }

  test::TempDir dir;
  test::MessageRecorder messages;
  TBtnBottomDlg viewer;
  QString shownCaption;
  int caretBlock = -1;
  int caretColumn = -1;
  bool scrolledToEnd = false;
};

TEST_F(MemdspTest, ShowsTheFileAsPlainTextScrolledToItsLastLine) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "<b>line " + std::to_string(i) + "</b>\r\n";
  bytes += Sjis("最後の行") + "\r\n";
  const std::string path = dir / "ZT261220.MEM";
  std::ofstream(path, std::ios::binary) << bytes;

  viewer.resize(317, 311);
  CloseWhenShown();
  ShowMemoFile(viewer, SjisPath(path));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(shownCaption, QStringLiteral("ZT261220.MEM"));
  // The empty line after the final line break does not count: the caret is at the start of
  // the last line that holds text.
  EXPECT_EQ(caretBlock, 200);
  EXPECT_EQ(caretColumn, 0);
  EXPECT_TRUE(scrolledToEnd);
  EXPECT_TRUE(viewer.Memo1->toPlainText().startsWith(QStringLiteral("<b>line 0</b>\n")));
  EXPECT_TRUE(viewer.Memo1->toPlainText().endsWith(QStringFromSjis(Sjis("最後の行"))));
}

// The viewer shows the file itself: no line is cut at 255 bytes and a Ctrl-Z ends nothing.
TEST_F(MemdspTest, ShowsLongLinesAndTextAfterACtrlZWhole) {
  const std::string longLine(300, 'x');
  const std::string path = dir / "ZT261221.MEM";
  std::ofstream(path, std::ios::binary) << longLine << "\r\nbefore\x1A"
                                        << "after\r\nlast\r\n";
  CloseWhenShown();
  ShowMemoFile(viewer, SjisPath(path));
  EXPECT_EQ(viewer.Memo1->toPlainText(),
            QString::fromStdString(longLine) + QStringLiteral("\nbefore\x1A"
                                                              "after\nlast"));
}

TEST_F(MemdspTest, UnreadableFileIsReportedAndTheViewerOpensWithItsOldText) {
  viewer.Memo1->setPlainText(QStringLiteral("earlier memo"));
  const std::string path = SjisPath(dir / "GONE.MEM");
  CloseWhenShown();
  ShowMemoFile(viewer, path);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], Sjis("ファイル ") + path + Sjis(" は開けません"));
  EXPECT_EQ(shownCaption, QStringLiteral("GONE.MEM"));
  EXPECT_EQ(viewer.Memo1->toPlainText(), QStringLiteral("earlier memo"));
}

}  // namespace
}  // namespace zolt
