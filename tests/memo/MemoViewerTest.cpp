#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <fstream>

#include "memo/MemoViewer.h"
#include "memo/memo_view.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

namespace zolt {
namespace {

class MemoViewerTest : public ::testing::Test {
 protected:
  // Closes the viewer once it is up, noting what it showed.
  void CloseWhenShown() {
    test::WhenShown(&viewer, [this] {
      shownCaption = viewer.windowTitle();
      caretBlock = viewer.memoText->textCursor().blockNumber();
      caretColumn = viewer.memoText->textCursor().positionInBlock();
      scrolledToEnd = viewer.memoText->verticalScrollBar()->value() ==
                      viewer.memoText->verticalScrollBar()->maximum();
      viewer.okButton->click();
    });
  }

  test::TempDir dir;
  test::MessageRecorder messages;
  MemoViewer viewer;
  QString shownCaption;
  int caretBlock = -1;
  int caretColumn = -1;
  bool scrolledToEnd = false;
};

TEST_F(MemoViewerTest, ShowsTheFileAsPlainTextScrolledToItsLastLine) {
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
  EXPECT_TRUE(viewer.memoText->toPlainText().startsWith(QStringLiteral("<b>line 0</b>\n")));
  EXPECT_TRUE(viewer.memoText->toPlainText().endsWith(QStringFromSjis(Sjis("最後の行"))));
}

// The viewer shows the file itself: no line is cut at 255 bytes and a Ctrl-Z ends nothing.
TEST_F(MemoViewerTest, ShowsLongLinesAndTextAfterACtrlZWhole) {
  const std::string longLine(300, 'x');
  const std::string path = dir / "ZT261221.MEM";
  std::ofstream(path, std::ios::binary) << longLine << "\r\nbefore\x1A"
                                        << "after\r\nlast\r\n";
  CloseWhenShown();
  ShowMemoFile(viewer, SjisPath(path));
  EXPECT_EQ(viewer.memoText->toPlainText(),
            QString::fromStdString(longLine) + QStringLiteral("\nbefore\x1A"
                                                              "after\nlast"));
}

TEST_F(MemoViewerTest, UnreadableFileIsReportedAndTheViewerOpensWithItsOldText) {
  viewer.memoText->setPlainText(QStringLiteral("earlier memo"));
  const std::string path = SjisPath(dir / "GONE.MEM");
  CloseWhenShown();
  ShowMemoFile(viewer, path);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], Sjis("ファイル ") + path + Sjis(" は開けません"));
  EXPECT_EQ(shownCaption, QStringLiteral("GONE.MEM"));
  EXPECT_EQ(viewer.memoText->toPlainText(), QStringLiteral("earlier memo"));
}

// A file of 4 GB (sparse) opens at once with its last lines after the line saying what was
// left out; a line of almost a megabyte is shown broken into lines the layout takes quickly.
TEST_F(MemoViewerTest, AHugeFileShowsItsEndAndALongLineIsBroken) {
  const std::string huge = dir / "ZT261222.MEM";
  dir.Write("ZT261222.MEM", "first\r\n");
  const int fd = open(huge.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string tail = "\r\n" + Sjis("最後のメモ") + "\r\n";
  const off_t at = off_t(4) << 30;
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), at), ssize_t(tail.size()));
  close(fd);
  CloseWhenShown();
  ShowMemoFile(viewer, SjisPath(huge));
  EXPECT_TRUE(messages.shown.empty());
  const QString text = viewer.memoText->toPlainText();
  EXPECT_TRUE(text.startsWith(QStringFromSjis(LeftOutLine(uint64_t(at) + 2)) + u'\n'));
  EXPECT_TRUE(text.endsWith(QStringLiteral("\n") + QStringFromSjis(Sjis("最後のメモ"))));
  EXPECT_EQ(caretBlock, viewer.memoText->document()->blockCount() - 1);
  EXPECT_TRUE(scrolledToEnd);

  const std::string line =
      "x" + std::string(kMemoViewLineBytes / 2, ' ') + Sjis("あ") + std::string(1000 * 1024, 'y');
  std::ofstream(dir / "ZT261223.MEM", std::ios::binary) << line << "\r\n";
  CloseWhenShown();
  ShowMemoFile(viewer, SjisPath(dir / "ZT261223.MEM"));
  QString joined;
  for (QTextBlock block = viewer.memoText->document()->begin(); block.isValid();
       block = block.next()) {
    EXPECT_LE(SjisFromQString(block.text()).size(), kMemoViewLineBytes);
    joined += block.text();
  }
  EXPECT_EQ(joined, QStringFromSjis(line));  // nothing lost, no character split
}

// A load superseded by a later one never fills the viewer.
// A file slower than the viewer's wait fills it while it is open: the newest line is shown
// then, not the first.
TEST_F(MemoViewerTest, ALoadThatComesWhileTheViewerIsOpenShowsTheLastLine) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  dir.Write("ZT261220.MEM", bytes + "last\r\n");
  viewer.show();
  viewer.StartLoad(dir / "ZT261220.MEM");
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.LoadTaken(); }));
  QScrollBar* scroll = viewer.memoText->verticalScrollBar();
  EXPECT_EQ(viewer.memoText->textCursor().blockNumber(), 200);
  EXPECT_GT(scroll->maximum(), 0);
  EXPECT_EQ(scroll->value(), scroll->maximum());
  viewer.hide();
}

TEST_F(MemoViewerTest, OnlyTheLastChosenFileFillsTheViewer) {
  dir.Write("A.MEM", "first file\r\n");
  dir.Write("B.MEM", "second file\r\n");
  viewer.StartLoad(dir / "A.MEM");
  viewer.StartLoad(dir / "B.MEM");
  QEventLoop loop;
  QObject::connect(&viewer, &MemoViewer::LoadCame, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_TRUE(viewer.LoadTaken());
  QTest::qWait(100);  // the first file's lines, if they came after, would be taken by now
  EXPECT_EQ(viewer.memoText->toPlainText(), QStringLiteral("second file"));

  // The earlier load comes first and the later choice cannot be read: the earlier file's
  // lines do not fill the viewer behind the message about the later one, nor end the wait.
  int came = 0;
  QObject::connect(&viewer, &MemoViewer::LoadCame, [&] { ++came; });
  const std::string gone = dir / "GONE.MEM";
  viewer.StartLoad(dir / "A.MEM");
  viewer.StartLoad(gone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.LoadTaken(); }));
  QTest::qWait(100);
  EXPECT_EQ(came, 1);
  EXPECT_EQ(viewer.memoText->toPlainText(), QStringLiteral("second file"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find(gone), std::string::npos);
}

}  // namespace
}  // namespace zolt
