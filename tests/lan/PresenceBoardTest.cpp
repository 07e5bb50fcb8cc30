#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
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
  void Open(std::function<void()> whileOpen) { OpenBoard(board_, std::move(whileOpen)); }
  void OpenBoard(PresenceBoard& board, std::function<void()> whileOpen) {
    test::WhenShown(&board, [&board, whileOpen] {
      board.refreshTimer->stop();
      whileOpen();
      board.okButton->click();
    });
    board.ShowBoard(dir_ / "FOLLOWME.DAT");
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

// A board of an office with watches and a kept order, as main/ hands them in.
class SearchableBoardTest : public PresenceBoardTest {
 protected:
  SearchableBoardTest() : board_(Services()) {}
  BoardServices Services() {
    BoardServices services = PresenceBoardTest::Services();
    services.readOrder = [this] { return order_; };
    services.writeOrder = [this](const BoardOrder& order) { order_ = order; };
    services.isWatched = [this](const std::string& handle) { return watched_.count(handle) > 0; };
    services.setWatched = [this](const std::string& handle, bool on) {
      if (on) {
        watched_.insert(handle);
      } else {
        watched_.erase(handle);
      }
    };
    services.keepsWatches = [] { return false; };
    services.setKeepsWatches = [](bool) {};
    return services;
  }
  void Open(std::function<void()> whileOpen) { OpenBoard(board_, std::move(whileOpen)); }
  // 1,000 lines: "s0000".."s0999", every tenth back at 13:xx (overdue at 14:00 for xx < 60),
  // the others 在席 or out to "会議室N".
  void WriteOffice() {
    std::string lines;
    for (int i = 0; i < 1000; ++i) {
      char handle[8];
      std::snprintf(handle, sizeof handle, "s%04d", i);
      std::string status = i % 10 == 0  ? Sjis("外出") + "@13:" + std::to_string(10 + i % 50)
                           : i % 3 == 0 ? Sjis("在席")
                           : i == 1 ? Sjis("東京本社ビル十二階大会議室で会議中")
                                    : Sjis("会議室") + std::to_string(i % 7);
      lines += handle + (":" + status) + "\r\n";
    }
    dir_.Write("FOLLOWME.DAT", lines);
  }
  int ShownCount() {
    int n = 0;
    while (board_.ShownRow(n) >= 0) ++n;
    return n;
  }
  const BoardRow& Shown(int viewRow) { return board_.Row(board_.ShownRow(viewRow) + 1); }
  void ClickTitle(int column) {
    QHeaderView* title = board_.presenceGrid->horizontalHeader();
    QTest::mouseClick(title->viewport(), Qt::LeftButton, {},
                      QPoint(title->sectionViewportPosition(column) + 10, 10));
  }

  BoardOrder order_;
  std::set<std::string> watched_;
  PresenceBoard board_;
};

// The line edit's action button that is shown, if any.
QToolButton* VisibleClearButton(const QLineEdit& field) {
  for (QToolButton* button : field.findChildren<QToolButton*>()) {
    if (button->isVisible()) return button;
  }
  return nullptr;
}

TEST_F(SearchableBoardTest, TypedTextKeepsTheRowsThatHoldItAndEscClearsIt) {
  WriteOffice();
  Open([&] {
    ASSERT_EQ(ShownCount(), 1000);
    EXPECT_EQ(board_.countLabel->text(), QString::fromUtf8("在席 300・外出 700・退席 0・休止 0"));
    board_.searchField->setFocus();
    QTest::keyClicks(board_.searchField, "S099");  // s0990..s0999, without regard to case
    EXPECT_EQ(ShownCount(), 10);
    EXPECT_EQ(Shown(0).handle, "s0990");
    QTest::keyClicks(board_.searchField, "1");
    EXPECT_EQ(ShownCount(), 1);
    EXPECT_EQ(Shown(0).handle, "s0991");
    // The button at the field's end empties it, and goes while the field is empty.
    QToolButton* clear = VisibleClearButton(*board_.searchField);
    EXPECT_NE(clear, nullptr);
    if (clear) QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(board_.searchField->text().isEmpty());
    EXPECT_EQ(ShownCount(), 1000);
    EXPECT_EQ(VisibleClearButton(*board_.searchField), nullptr);
    // The destination is searched too; the grid keeps its designed rows below.
    // Japanese comes as an input method's commit.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("会議室6"));
    QApplication::sendEvent(board_.searchField, &commit);
    for (int i = 0; i < ShownCount(); ++i) EXPECT_EQ(Shown(i).status, Sjis("会議室6"));
    EXPECT_GT(ShownCount(), 50);
    EXPECT_EQ(board_.presenceGrid->rowCount(), PresenceBoard::kDataRows);
    // The count line counts the office, not the rows found.
    EXPECT_EQ(board_.countLabel->text(), QString::fromUtf8("在席 300・外出 700・退席 0・休止 0"));
    QTest::keyClick(board_.searchField, Qt::Key_Escape);
    EXPECT_TRUE(board_.searchField->text().isEmpty());
    EXPECT_EQ(ShownCount(), 1000);
    EXPECT_TRUE(board_.isVisible());  // Esc with text clears; it does not close the board
  });
}

TEST_F(SearchableBoardTest, AClickOnATitleSortsAgainReversesAndTheOrderIsKept) {
  WriteOffice();
  Open([&] {
    ClickTitle(2);  // return time at 14:00: 13:10 is the longest overdue
    EXPECT_EQ(order_, (BoardOrder{2, false}));
    EXPECT_EQ(Shown(0).returnTime, "13:10");
    EXPECT_EQ(Shown(1).returnTime, "13:10");
    EXPECT_EQ(Shown(99).returnTime, "13:50");
    EXPECT_TRUE(Shown(100).returnTime.empty());
    ClickTitle(2);
    EXPECT_EQ(order_, (BoardOrder{2, true}));
    EXPECT_EQ(Shown(999).returnTime, "13:10");
    ClickTitle(0);
    EXPECT_EQ(order_, (BoardOrder{0, false}));
    EXPECT_EQ(Shown(0).handle, "s0000");
    ClickTitle(0);
    EXPECT_EQ(Shown(0).handle, "s0999");
    // The sort holds for what the search keeps.
    board_.searchField->setFocus();
    QTest::keyClicks(board_.searchField, "s001");
    EXPECT_EQ(Shown(0).handle, "s0019");
  });
  // A new board opens in the kept order.
  PresenceBoard again(Services());
  EXPECT_EQ(again.Order(), (BoardOrder{0, true}));
}

TEST_F(SearchableBoardTest, ARowsMenuSetsAndEndsAWatch) {
  dir_.Write("FOLLOWME.DAT", Sjis("鈴木:食堂\r\n田中:在席\r\n"));
  Open([&] {
    auto chooseWatch = [&] {
      QTimer::singleShot(50, [] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
      });
      QWidget* viewport = board_.presenceGrid->viewport();
      const QPoint place(20, 30);  // the second row: 田中
      QContextMenuEvent event(QContextMenuEvent::Mouse, place, viewport->mapToGlobal(place));
      QApplication::sendEvent(viewport, &event);
    };
    chooseWatch();
    EXPECT_EQ(watched_, (std::set<std::string>{Sjis("田中")}));
    chooseWatch();
    EXPECT_TRUE(watched_.empty());
  });
}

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
  // The search field above the grid, the count line between the grid and the button.
  auto stacked = [&] {
    EXPECT_EQ(board->searchField->y() + board->searchField->height(), board->presenceGrid->y() - 4);
    EXPECT_EQ(board->presenceGrid->geometry().bottom() + 3, board->countLabel->y());
    EXPECT_EQ(board->countLabel->geometry().bottom() + 5, board->okButton->y());
  };
  stacked();
  // The three columns fill the viewport: no strip of grid beside the scroll bar.
  auto filled = [&] {
    QTableWidget* grid = board->presenceGrid;
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2),
              grid->viewport()->width());
  };
  filled();

  board->resize(500, 400);
  EXPECT_EQ(board->okButton->y(), 365);
  stacked();
  // The destination column takes the width the board gained; the others keep theirs.
  EXPECT_EQ(board->presenceGrid->width(), 329 + 131);
  EXPECT_EQ(board->searchField->width(), 329 + 131);
  EXPECT_EQ(board->presenceGrid->columnWidth(0), 88);
  EXPECT_GE(board->presenceGrid->columnWidth(1), 138 + 131);
  EXPECT_EQ(board->presenceGrid->columnWidth(2), 78);
  filled();
  board->resize(300, 400);  // never narrower than designed
  EXPECT_EQ(board->presenceGrid->width(), 329);
  EXPECT_GE(board->presenceGrid->columnWidth(1), 138);
  filled();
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
