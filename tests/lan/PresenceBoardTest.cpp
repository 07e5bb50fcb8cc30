#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "lan/PresenceBoard.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"

namespace zolt {
namespace {

using test::TempDir;

const QColor kRed(255, 0, 0);
const QColor kGray(128, 128, 128);

class PresenceBoardTest : public ::testing::Test {
 protected:
  PresenceBoardTest() : board_(Services()) {}
  void SetUp() override {
    SetClockForTest([] {
      LocalDateTime t;
      t.hour = 14;
      return t;
    });
  }
  void TearDown() override { SetClockForTest({}); }

  BoardServices Services() {
    BoardServices services;
    services.readPosition = [this] { return position_; };
    services.writePosition = [this](const AgdPosition& position) { written_ = position; };
    return services;
  }

  // Opens the board as the AGD button does; whileOpen runs once it is up, with the board's
  // own timer stopped so that the test drives the lamp cycle.
  void Open(std::function<void()> whileOpen) {
    test::WhenShown(&board_, [this, whileOpen] {
      board_.refreshTimer->stop();
      whileOpen();
      board_.okButton->click();
    });
    board_.ShowBoard(dir_ / "FOLLOWME.DAT");
  }

  // The colour at the right end of a data row's cell, where no text reaches (the viewport
  // begins below the title row).
  QString Background(const QImage& grid, int column, int row) {
    const int right[] = {86, 224, 302};
    return grid.pixelColor(right[column], (row - 1) * 20 + 10).name();
  }
  // Whether the cell holds a pixel of about colour (its text, smoothed at the edges).
  bool HasPixel(const QImage& grid, int column, int row, const QColor& colour) {
    auto near = [&](const QColor& c) {
      return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                 std::abs(c.blue() - colour.blue()) <
             48;
    };
    const int left[] = {0, 88, 226};
    const int widths[] = {88, 138, 78};
    for (int x = left[column] + 1; x < left[column] + widths[column] - 1; ++x) {
      for (int y = (row - 1) * 20 + 1; y < row * 20 - 1; ++y) {
        if (near(grid.pixelColor(x, y))) return true;
      }
    }
    return false;
  }

  TempDir dir_;
  AgdPosition position_{20, 20, 478};
  std::optional<AgdPosition> written_;
  PresenceBoard board_;
};

TEST_F(PresenceBoardTest, RowsAreColouredByStatusAndOverdueTimesAreRed) {
  dir_.Write("FollowMe.DAT", "ABC:" + Sjis("在席") + "\r\nDEF:" + Sjis("退席") +
                                 "\r\nGHI:" + Sjis("休止") + "\r\nJKL:" + Sjis("食堂") +
                                 "@ 9:05\r\nno colon\r\nMNO:" + Sjis("会議") + "@15:30\r\n");
  Open([&] {
    EXPECT_EQ(board_.windowTitle(), "AGD");
    // The control that has the focus once the window is active (activation itself comes later
    // under load).
    EXPECT_EQ(board_.focusWidget(), board_.okButton);
    EXPECT_EQ(board_.Row(4), (BoardRow{"JKL", Sjis("食堂"), " 9:05"}));
    const QImage grid =
        board_.presenceGrid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor green(0, 128, 0), navy(0, 0, 128), silver(192, 192, 192);
    const QColor white(Qt::white), black(Qt::black);
    struct Case {
      int row;
      QColor background;
      QColor text;
    };
    const Case cases[] = {{1, green, white}, {2, navy, white},   {3, white, black},
                          {4, white, black}, {5, silver, black}, {6, white, black}};
    for (const Case& c : cases) {
      for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(Background(grid, column, c.row), c.background.name()) << c.row << "," << column;
      }
      EXPECT_TRUE(HasPixel(grid, 1, c.row, c.text)) << c.row;
    }
    EXPECT_EQ(Background(grid, 0, 7), silver.name());
    // 9:05 has passed by 14:00; 15:30 is still to come.
    EXPECT_TRUE(HasPixel(grid, 2, 4, kRed));
    EXPECT_FALSE(HasPixel(grid, 2, 6, kRed));
    EXPECT_TRUE(HasPixel(grid, 2, 6, black));
  });
}

TEST_F(PresenceBoardTest, LampCycleRereadsEveryTenSecondsAndEmptiesRowsBelowTheLastLine) {
  std::string many;
  for (int i = 1; i <= 101; ++i) many += "h" + std::to_string(i) + ":x\r\n";
  dir_.Write("FOLLOWME.DAT", many);
  Open([&] {
    EXPECT_EQ(board_.LampColor(), kRed);
    EXPECT_EQ(board_.refreshTimer->interval(), PresenceBoard::kLitMs);
    // Every line has its row, the 101st too.
    EXPECT_EQ(board_.Row(101).handle, "h101");
    EXPECT_EQ(board_.presenceGrid->rowCount(), 101);

    board_.onRefreshTick();
    EXPECT_EQ(board_.LampColor(), kGray);
    EXPECT_EQ(board_.refreshTimer->interval(), PresenceBoard::kDarkMs);

    dir_.Write("FOLLOWME.DAT", "a:1\r\nb:2\r\n");
    board_.onRefreshTick();
    EXPECT_EQ(board_.LampColor(), kRed);
    EXPECT_EQ(board_.refreshTimer->interval(), PresenceBoard::kLitMs);
    EXPECT_EQ(board_.Row(2).handle, "b");
    EXPECT_EQ(board_.Row(3), BoardRow{});
    EXPECT_EQ(board_.Row(100), BoardRow{});
    EXPECT_EQ(board_.presenceGrid->rowCount(), 100);

    // A file gone keeps the last lines on the board, without a word.
    std::filesystem::remove(dir_ / "FOLLOWME.DAT");
    board_.onRefreshTick();
    board_.onRefreshTick();
    EXPECT_EQ(board_.Row(2).handle, "b");
    EXPECT_EQ(board_.LampColor(), kRed);
    board_.onRefreshTick();
    EXPECT_EQ(board_.LampColor(), kGray);
  });
}

TEST_F(PresenceBoardTest, AShareThatDoesNotAnswerLeavesTheBoardOnItsLastLinesWithTheLampLit) {
  std::mutex mutex;
  std::optional<TextLines> answer = TextLines{"a:" + Sjis("在席")};
  std::atomic<bool> hung{false};
  BoardServices services = Services();
  services.readPresence = [&](const std::string&) {
    while (hung) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard lock(mutex);
    return answer;
  };
  PresenceBoard board(services);
  test::WhenShown(&board, [&] {
    board.refreshTimer->stop();
    EXPECT_EQ(board.Row(1).handle, "a");
    board.onRefreshTick();
    hung = true;
    {
      std::lock_guard lock(mutex);
      answer = TextLines{"b:x"};
    }
    const auto start = std::chrono::steady_clock::now();
    board.onRefreshTick();  // the re-read, which does not come back
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(board.ReadPending());
    board.onRefreshTick();
    board.onRefreshTick();
    EXPECT_EQ(board.LampColor(), kRed);
    EXPECT_EQ(board.refreshTimer->interval(), PresenceBoard::kLitMs);
    EXPECT_EQ(board.Row(1).handle, "a");
    hung = false;
    QTRY_VERIFY_WITH_TIMEOUT(!board.ReadPending(), 5000);
    EXPECT_EQ(board.Row(1).handle, "b");
    board.onRefreshTick();
    EXPECT_EQ(board.LampColor(), kGray);
    board.okButton->click();
  });
  board.ShowBoard("FOLLOWME.DAT");
}

// A read still out when the board closes does not fill the board when it is opened again on
// another file.
TEST_F(PresenceBoardTest, AReadOfTheFileShownBeforeDoesNotFillTheBoardOfAnother) {
  std::atomic<bool> hung{false};
  std::atomic<int> readsOfA{0};
  BoardServices services = Services();
  services.readPresence = [&](const std::string& path) {
    if (path != "B.DAT") {
      const int n = ++readsOfA;
      while (hung) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return std::optional<TextLines>(TextLines{"a" + std::to_string(n) + ":1"});
    }
    return std::optional<TextLines>(TextLines{"b:2"});
  };
  PresenceBoard board(services);
  test::WhenShown(&board, [&] {
    hung = true;
    board.refreshTimer->stop();
    board.refreshTimer->setInterval(PresenceBoard::kDarkMs);
    board.onRefreshTick();  // a re-read of A.DAT that hangs
    EXPECT_TRUE(board.ReadPending());
    board.okButton->click();
  });
  board.ShowBoard("A.DAT");
  test::WhenShown(&board, [&] {
    board.refreshTimer->stop();
    hung = false;
    QTest::qWait(200);
    EXPECT_NE(board.Row(1).handle, "a2");  // the hung read of A.DAT, come back late
    board.refreshTimer->setInterval(PresenceBoard::kDarkMs);
    board.onRefreshTick();  // collects what is left of A.DAT, then reads B.DAT
    QTRY_VERIFY_WITH_TIMEOUT(!board.ReadPending(), 5000);
    board.refreshTimer->setInterval(PresenceBoard::kDarkMs);
    board.onRefreshTick();
    QTRY_VERIFY_WITH_TIMEOUT(!board.ReadPending(), 5000);
    EXPECT_EQ(board.Row(1).handle, "b");
    board.okButton->click();
  });
  board.ShowBoard("B.DAT");
}

// The board closed while its read hung on a stalled share and opened again: the opening reads
// the file afresh, and the late answer of the read before (the file as it was then) is
// dropped.
TEST_F(PresenceBoardTest, TheBoardReopenedAfterAStallShowsTheFileAsItIsNow) {
  std::atomic<bool> hung{false};
  std::atomic<int> reads{0};
  BoardServices services = Services();
  services.readPresence = [&](const std::string&) {
    const int n = ++reads;
    while (hung) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::optional<TextLines>(TextLines{"a:" + std::to_string(n)});
  };
  PresenceBoard board(services);
  test::WhenShown(&board, [&] {
    board.refreshTimer->stop();
    EXPECT_EQ(board.Row(1).status, "1");
    hung = true;
    board.refreshTimer->setInterval(PresenceBoard::kDarkMs);
    board.onRefreshTick();  // a re-read that hangs
    EXPECT_TRUE(board.ReadPending());
    board.okButton->click();
  });
  board.ShowBoard("FOLLOWME.DAT");
  test::WhenShown(&board, [&] {
    board.refreshTimer->stop();
    EXPECT_TRUE(board.ReadPending());  // this opening's own read, behind the hung one
    hung = false;
    QTRY_VERIFY_WITH_TIMEOUT(!board.ReadPending(), 5000);
    EXPECT_EQ(board.Row(1).status, "3");
    QTest::qWait(100);
    EXPECT_EQ(board.Row(1).status, "3");  // nothing late comes over it
    board.okButton->click();
  });
  board.ShowBoard("FOLLOWME.DAT");
}

TEST_F(PresenceBoardTest, PlaceComesFromTheSettingsAndResizingMovesTheButtonAndLamp) {
  position_ = {100, 50, 327};
  auto board = std::make_unique<PresenceBoard>(Services());
  EXPECT_EQ(board->pos(), QPoint(50, 100));
  board->show();
  EXPECT_EQ(board->height(), 300);
  EXPECT_EQ(board->okButton->y(), 300 - 10 - 25);
  EXPECT_EQ(board->refreshLamp->y(), board->okButton->y() + 10);
  EXPECT_EQ(board->presenceGrid->height(), board->okButton->y() - 20);

  board->resize(500, 400);
  EXPECT_EQ(board->okButton->y(), 365);
  EXPECT_EQ(board->presenceGrid->height(), 345);
  // The destination column takes the width the board gained; the others keep theirs.
  EXPECT_EQ(board->presenceGrid->width(), 329 + 131);
  EXPECT_EQ(board->presenceGrid->columnWidth(0), 88);
  EXPECT_EQ(board->presenceGrid->columnWidth(1), 138 + 131);
  EXPECT_EQ(board->presenceGrid->columnWidth(2), 78);
  board->resize(300, 400);  // never narrower than designed
  EXPECT_EQ(board->presenceGrid->width(), 329);
  EXPECT_EQ(board->presenceGrid->columnWidth(1), 138);
  board->move(30, 40);
  board.reset();
  ASSERT_TRUE(written_);
  EXPECT_EQ(*written_, (AgdPosition{40, 30, 427}));
}

// A hand-edited place of any 32-bit value puts the board on the screen, its height within
// the screen's (AgdLeft=2147483647 or AgdHeight=-2147483648 overflowed before).
TEST_F(PresenceBoardTest, AnyStoredPlaceAndHeightGiveABoardOnTheScreen) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const AgdPosition cases[] = {
      {20, kMax, 478}, {kMax, 20, 478}, {20, 20, kMin}, {kMin, kMin, kMax}, {kMax, kMax, kMax},
  };
  for (const AgdPosition& c : cases) {
    position_ = c;
    PresenceBoard board(Services());
    const QRect frame(board.pos(),
                      QSize(board.width(), board.height() + PresenceBoard::kFrameAllowance));
    EXPECT_TRUE(screen.contains(frame.topLeft())) << c.Top << "/" << c.Left << "/" << c.Height;
    EXPECT_GE(board.height(), 100) << c.Height;
    EXPECT_LE(frame.height(), std::max(screen.height(), 100 + PresenceBoard::kFrameAllowance))
        << c.Height;
  }
}

}  // namespace
}  // namespace zolt
