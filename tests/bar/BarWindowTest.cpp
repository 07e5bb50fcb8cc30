// BarWindow on the offscreen platform: interruption rules, the minute work of the tick through
// the clock seam, the password road, and pixel checks of the bar's look.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "bar/BarRenderer.h"
#include "bar/BarWindow.h"
#include "bar/PatternPaint.h"
#include "bar/date_line.h"
#include "main/ProgramWindows.h"
#include "memo/PasswordPrompt.h"
#include "platform/Cursor.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/regional.h"
#include "platform/sjis.h"
#include "support/temp_dir.h"
#include "widgets/ColorsQt.h"

namespace zolt {
namespace {

LocalDateTime At(int year, int month, int day, int hour, int minute) {
  LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  return t;
}

class BarWindowTest : public ::testing::Test {
 protected:
  BarWindowTest() {
    look_.BarFont = FontSpec{"", 20, PackRgb(255, 0, 255), true, false};
    look_.ClockFont = FontSpec{"", 19, PackRgb(0, 255, 255), true, false};
    look_.BarPanelColor = PackRgb(200, 200, 200);
    look_.ClockPanelColor = PackRgb(0, 0, 128);
    form_.ApplyLook(look_);
    params_.HeaderText = Sjis("私は");
    params_.DestText = Sjis("食堂");
    params_.FooterText = Sjis("にいます");
    params_.Speed = 9;
    SetClockForTest([this] { return now_; });
  }
  ~BarWindowTest() override { SetClockForTest({}); }

  // Shows the bar, runs body while it is up, and ends it (without password) if body did not.
  void WhileShown(const std::function<void()>& body) {
    QTimer::singleShot(0, [&] {
      body();
      if (form_.isVisible()) {
        params_.PWReq = false;
        form_.InterruptBar();
      }
    });
    form_.ShowModal(params_);
  }

  void Key(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(form_.focusButton, &press);
  }
  void MoveMouse(int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&form_, &move);
  }
  void Click() {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form_, &press);
  }
  // Ticks until the bar has moved once more (the minute work runs on a move).
  void TickToMove() {
    for (int i = 0; i < 10; ++i) {
      const int16_t before = form_.State().MoveCountdown;
      form_.onTick();
      if (before == 1) return;
    }
  }

  LocalDateTime now_ = At(2026, 12, 20, 12, 30);
  BarLook look_;
  AbsenceParams params_;
  PasswordPrompt password_;
  BarWindow form_{PasswordPromptOf(password_)};
};

TEST_F(BarWindowTest, CoversTheScreenHidesAndRestoresThePointer) {
  QCursor::setPos(200, 150);
  const int countBefore = CursorDisplayCount();
  WhileShown([&] {
    EXPECT_EQ(form_.geometry(), form_.screen()->virtualGeometry());
    EXPECT_TRUE(form_.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form_.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_LT(CursorDisplayCount(), 0);
    EXPECT_EQ(QCursor::pos(), QPoint(15, 15));
    EXPECT_TRUE(form_.tickTimer.isActive());
    // The bar starts inside the primary monitor, 5 pixels clear of its edges.
    const QRect bar = form_.BarGeometry();
    EXPECT_TRUE(form_.TravelArea().adjusted(5, 5, -5, -5).contains(bar)) << bar.x() << bar.y();
    Key(Qt::Key_A, "a");
  });
  EXPECT_FALSE(form_.isVisible());
  EXPECT_FALSE(form_.tickTimer.isActive());
  EXPECT_EQ(CursorDisplayCount(), std::max(countBefore, 0));
  EXPECT_EQ(QCursor::pos(), QPoint(200, 150));
}

TEST_F(BarWindowTest, FullScreenAndTheBarStaysInsideWhatTheWindowIsGranted) {
  WhileShown([&] {
    EXPECT_TRUE(form_.windowState() & Qt::WindowFullScreen);
    // A window manager that refuses the full-screen state and keeps a 32-pixel top panel
    // clear, with the bar near the bottom.
    const QRect screen = form_.screen()->geometry();
    form_.State().BarY = int16_t(screen.height() - form_.Layout().height - 6);
    form_.State().StepY = 1;
    form_.setWindowState(Qt::WindowNoState);
    form_.setGeometry(screen.adjusted(0, 32, 0, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(form_.height(), screen.height() - 32);
    EXPECT_EQ(form_.TravelArea(), QRect(0, 0, screen.width(), screen.height() - 32));
    EXPECT_TRUE(form_.rect().contains(form_.BarGeometry())) << form_.State().BarY;
    int lowest = 0;
    for (int tick = 0; tick < 200; ++tick) {
      form_.onTick();
      lowest = std::max(lowest, form_.BarGeometry().bottom());
    }
    EXPECT_LE(lowest, form_.rect().bottom());
    EXPECT_EQ(form_.State().StepY, -1);  // it bounced off the granted bottom edge
  });
}

TEST_F(BarWindowTest, GraceIgnoresClicksAndMovesButNotKeys) {
  WhileShown([&] {
    Click();
    MoveMouse(100, 100);
    MoveMouse(300, 300);
    EXPECT_TRUE(form_.isVisible());
    for (auto [key, text] : {std::pair{Qt::Key_Shift, ""}, {Qt::Key_Left, ""}, {Qt::Key_F1, ""}}) {
      Key(key, text);
      EXPECT_TRUE(form_.isVisible()) << key;
    }
    Key(Qt::Key_X, "x");  // still in the grace
    EXPECT_FALSE(form_.isVisible());
  });
  WhileShown([&] {
    form_.State().GraceMoves = 0;
    Click();
    EXPECT_FALSE(form_.isVisible());
  });
}

// Ctrl with a letter types a control character and ends the bar; Alt with a letter is a
// system key and does not.
TEST_F(BarWindowTest, CtrlLetterEndsTheBarAltLetterDoesNot) {
  WhileShown([&] {
    QTest::keyClick(form_.focusButton, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(form_.focusButton, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(form_.isVisible());
    QTest::keyClick(form_.focusButton, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(form_.isVisible());
  });
}

TEST_F(BarWindowTest, PointerMovementInterruptsBeyondTenPixelsFromTheOrigin) {
  struct Case {
    int dx, dy;
    bool interrupts;
  } cases[] = {{10, 10, false}, {11, 0, true}, {0, 11, true}, {-11, 0, true}, {-10, -10, false}};
  for (const Case& c : cases) {
    WhileShown([&] {
      form_.State().GraceMoves = 0;
      MoveMouse(400, 300);  // the origin
      MoveMouse(400 + c.dx / 2, 300 + c.dy / 2);
      MoveMouse(400 + c.dx, 300 + c.dy);
      EXPECT_EQ(!form_.isVisible(), c.interrupts) << c.dx << "," << c.dy;
    });
  }
  params_.MouseMoveDetect = false;
  WhileShown([&] {
    form_.State().GraceMoves = 0;
    MoveMouse(400, 300);
    MoveMouse(500, 400);
    EXPECT_TRUE(form_.isVisible());
  });
}

TEST_F(BarWindowTest, DateLineIsRenewedAtTheFirstMoveAfterMidnight) {
  params_.DestText = Sjis("日付表示");
  now_ = At(2026, 12, 20, 23, 59);
  WhileShown([&] {
    EXPECT_EQ(form_.State().BarText, DateLineText(now_));
    EXPECT_TRUE(form_.State().DateLineShown);
    now_ = At(2026, 12, 21, 0, 0);
    TickToMove();
    EXPECT_EQ(form_.State().BarText, DateLineText(now_));
    EXPECT_NE(DateLineText(At(2026, 12, 20, 0, 0)), DateLineText(now_));
  });
}

int CountPixels(const QImage& image, const QRect& area, const QColor& color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == color;
  }
  return count;
}

// On a 24-hour and on a 12-hour clock (where the clock shows " 3:31" for 15:31).
TEST_F(BarWindowTest, ReturnTimeTurnsTheDigitsRedWhenItComes) {
  const RegionalSettings saved = Regional();
  for (int iTime : {1, 0}) {
    RegionalSettings regional;
    regional.iTime = iTime;
    SetRegionalForTest(regional);
    now_ = At(2026, 12, 20, 15, 30);
    params_.DspMode = 1;
    params_.ReturnHour = 15;
    params_.ReturnMinute = 31;
    WhileShown([&] {
      EXPECT_TRUE(form_.ReturnLabelVisible());  // "RETURN  AT"
      EXPECT_EQ(form_.State().ClockShown, "15:31");
      form_.State().ColonPhase = 78;  // the colon is invisible on the next tick
      TickToMove();
      const QRect clock = ClockSurface(form_.Layout());
      EXPECT_FALSE(form_.State().ReturnReached);
      EXPECT_EQ(CountPixels(form_.BarPicture(), clock, Qt::red), 0);
      now_.minute = 31;
      form_.State().ColonPhase = 78;
      TickToMove();
      EXPECT_TRUE(form_.State().ReturnReached) << "iTime " << iTime;
      EXPECT_GT(CountPixels(form_.BarPicture(), clock, Qt::red), 20);
    });
  }
  SetRegionalForTest(saved);
}

TEST_F(BarWindowTest, PresenceFileChangeReachesTheBarAtTheNextMinute) {
  test::TempDir dir;
  const std::string file = dir / "FOLLOWME.DAT";
  std::ofstream(file) << "me:" << Sjis("食堂") << "\r\n";
  params_.Operate = true;
  params_.FollowMeFile = file;
  params_.HandleName = "me";
  WhileShown([&] {
    std::ofstream(file, std::ios::trunc) << "me:" << Sjis("会議室@15:30") << "\r\n";
    TickToMove();
    EXPECT_EQ(params_.DestText, Sjis("食堂"));  // same minute: not read
    now_.minute = 31;
    TickToMove();
    // Read off the GUI thread: the answer comes through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return params_.DestText == Sjis("会議室"); }));
    EXPECT_EQ(form_.State().BarText, Sjis("私は会議室にいます"));
    EXPECT_EQ(params_.DspMode, 1);
    EXPECT_EQ(form_.State().ClockShown, "15:30");
    EXPECT_TRUE(form_.ReturnLabelVisible());

    // A return time that is no number, from another PC: no error box over the bar, and
    // neither the destination nor the time changes (the "@xx:yy" is no destination).
    std::ofstream(file, std::ios::trunc) << "me:" << Sjis("外出@xx:yy") << "\r\n";
    now_.minute = 32;
    TickToMove();
    QTest::qWait(300);
    EXPECT_EQ(params_.DestText, Sjis("会議室"));
    EXPECT_EQ(form_.State().BarText, Sjis("私は会議室にいます"));
    EXPECT_EQ(params_.ReturnHour, 15);
    EXPECT_EQ(params_.ReturnMinute, 30);
  });
}

// A return time read back from the presence file that is the current minute turns the digits
// red at once, on a 12-hour clock too.
TEST_F(BarWindowTest, ReturnTimeReadBackAtItsMinuteIsReached) {
  const RegionalSettings saved = Regional();
  RegionalSettings regional;
  regional.iTime = 0;
  SetRegionalForTest(regional);
  test::TempDir dir;
  const std::string file = dir / "FOLLOWME.DAT";
  std::ofstream(file) << "me:" << Sjis("食堂") << "\r\n";
  params_.Operate = true;
  params_.FollowMeFile = file;
  params_.HandleName = "me";
  now_ = At(2026, 12, 20, 15, 30);
  WhileShown([&] {
    std::ofstream(file, std::ios::trunc) << "me:" << Sjis("会議室@15:31") << "\r\n";
    now_.minute = 31;
    TickToMove();
    EXPECT_TRUE(QTest::qWaitFor([&] { return params_.DestText == Sjis("会議室"); }));
    EXPECT_TRUE(form_.State().ReturnReached);
  });
  SetRegionalForTest(saved);
}

TEST_F(BarWindowTest, LongTextShrinksTheFontUntilItFits) {
  params_.DestText = Sjis("第二会議室");
  look_.BarFont.size = 40;
  look_.ClockFont.size = 39;
  form_.ApplyLook(look_);
  WhileShown([&] {
    // Smaller, on one line, and only as much smaller as four fifths of the screen need.
    EXPECT_LT(form_.BarFont().pointSize(), 40);
    EXPECT_EQ(form_.BarLines().size(), 1);
    EXPECT_LE(form_.Layout().width, form_.TravelArea().width() * 4 / 5);
    EXPECT_LE(form_.ClockFont().pointSize(), form_.BarFont().pointSize() - 1);
  });
}

// A message too long for one line at a readable size goes on in further lines: the font stops
// at its floor, the clock keeps a size of its own in a box it fits, the text never reaches the
// clock box, and a text cut for length ends in "…".
TEST_F(BarWindowTest, LongTextTakesFurtherLinesAtAReadableSize) {
  std::string longDest;
  while (longDest.size() < 240) longDest += Sjis("東京本社第二会議室で打ち合わせ中です。");
  struct Case {
    const char* name;
    std::string dest;
    int barPoints;
    bool cut;
  } cases[] = {
      {"200 characters", longDest, 28, true},
      {"254 narrow letters", "$" + std::string(254, 'W'), 28, false},
      {"a small font of the user's own", longDest, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    params_.DestText = c.dest;
    look_.BarFont.size = int16_t(c.barPoints);
    look_.ClockFont.size = int16_t(c.barPoints - 1);
    form_.ApplyLook(look_);
    WhileShown([&] {
      const BarLayout& layout = form_.Layout();
      EXPECT_EQ(form_.BarFont().pointSize(), std::min(c.barPoints, kReadableBarFontPoints));
      EXPECT_GT(form_.BarLines().size(), 1);
      EXPECT_LE(layout.width, form_.TravelArea().width() * 4 / 5);
      EXPECT_LE(layout.height, form_.TravelArea().height() * 4 / 5);
      EXPECT_EQ(form_.BarLines().back().endsWith(QString::fromUtf8("…")), c.cut);
      const QFontMetrics text(form_.BarFont());
      for (const QString& line : form_.BarLines()) {
        EXPECT_LE(layout.textArea.left() + 8 + text.horizontalAdvance(line) + kClockGap,
                  layout.clockBox.left())
            << line.toStdString();
      }
      EXPECT_GE(form_.ClockFont().pointSize(), std::min(c.barPoints - 1, kReadableClockFontPoints));
      EXPECT_LT(QFontMetrics(form_.ClockFont()).height(), layout.clockBox.height() - 10);
      EXPECT_GE(layout.clockBox.top(), 12);
      EXPECT_LE(layout.clockBox.bottom(), layout.height - 12);
    });
  }
}

TEST_F(BarWindowTest, TextIsEmbossedInThreeLayers) {
  look_.BarPanelColor = PackRgb(60, 60, 60);  // far from all three layers
  form_.ApplyLook(look_);
  WhileShown([&] {
    const QImage bar = form_.BarPicture();
    const QRect text = form_.Layout().textArea;
    const QColor light = ColorFromSetting(-(kColorBtnHighlight + 1));
    const QColor dark = ColorFromSetting(-(kColorBtnShadow + 1));
    ASSERT_NE(light, dark);
    // Antialiased edges blend the layers: a pixel counts for a layer when it is close to its
    // colour.
    auto near = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                 std::abs(a.blue() - b.blue()) <
             24;
    };
    const QColor textColor(255, 0, 255);
    // For the pixels of a layer: how many have text at offset d, and how many at -d.
    auto beside = [&](const QColor& layer, QPoint d) {
      int toward = 0;
      int away = 0;
      for (int y = text.top() + 1; y < text.bottom(); ++y) {
        for (int x = text.left() + 1; x < text.right(); ++x) {
          if (!near(bar.pixelColor(x, y), layer)) continue;
          toward += near(bar.pixelColor(QPoint(x, y) + d), textColor);
          away += near(bar.pixelColor(QPoint(x, y) - d), textColor);
        }
      }
      return std::pair{toward, away};
    };
    // Light from the upper left: text lies down and right of the highlight, up and left of
    // the shadow.
    const auto [lightToward, lightAway] = beside(light, QPoint(1, 1));
    const auto [darkToward, darkAway] = beside(dark, QPoint(-1, -1));
    EXPECT_GT(lightToward, 20);
    EXPECT_GT(lightToward, 4 * lightAway);
    EXPECT_GT(darkToward, 20);
    EXPECT_GT(darkToward, 4 * darkAway);
  });
}

TEST_F(BarWindowTest, ColonIsRedInTheMiddleOfTheCycleAndGoneAtItsEnds) {
  WhileShown([&] {
    const QRect colon = ColonRect(form_.Layout(), form_.ClockFont());
    form_.State().ColonPhase = 38;
    form_.onTick();
    EXPECT_EQ(form_.ColonColorNow(), QColor(255, 0, 0));
    EXPECT_GT(CountPixels(form_.BarPicture(), colon, Qt::red), 4);
    form_.State().ColonPhase = 79;
    form_.onTick();
    EXPECT_EQ(form_.ColonColorNow(), QColor(0, 0, 128));
    EXPECT_EQ(CountPixels(form_.BarPicture(), colon, Qt::red), 0);
  });
}

TEST_F(BarWindowTest, WrongPasswordResumesAndTheRightOneWritesTheMemoAndCloses) {
  test::TempDir dir;
  params_.PWReq = true;
  params_.PWstr = "abc";
  params_.MemoDir = dir.Dir();
  std::vector<std::string> answers = {"ABC", "abc"};
  std::function<void()> answer = [&] {
    PasswordPrompt* d = &password_;
    if (!d->isVisible()) {
      QTimer::singleShot(10, answer);
      return;
    }
    d->passwordField->setText(QString::fromStdString(answers.front()));
    answers.erase(answers.begin());
    d->okButton->click();
  };
  QTimer::singleShot(0, [&] {
    form_.State().GraceMoves = 0;
    QTimer::singleShot(0, answer);
    Key(Qt::Key_A, "a");  // the prompt, answered wrong
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.tickTimer.isActive());
    EXPECT_EQ(form_.State().GraceMoves, kGraceMoves);
    EXPECT_EQ(form_.State().InterruptCount, 1);
    QTimer::singleShot(0, answer);
    Key(Qt::Key_B, "b");  // answered right
    EXPECT_FALSE(form_.isVisible());
  });
  form_.ShowModal(params_);
  EXPECT_EQ(form_.State().InterruptCount, 0);
  EXPECT_TRUE(answers.empty());
  const auto memos = ListFiles(dir.Dir(), "ZT*.MEM");
  ASSERT_EQ(memos.size(), 1u);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir / memos[0], bytes));
  EXPECT_NE(bytes.find(Sjis(" メッセージ 1")), std::string::npos);
  EXPECT_NE(bytes.find(Sjis(" メッセージ 2")), std::string::npos);
}

TEST_F(BarWindowTest, ShootingStarLeavesADottedWhiteTrailOnTheWindow) {
  WhileShown([&] {
    std::vector<int> draws = {0, 1, 20, 5};  // a star from the right edge at y 20, yellow
    SetRandomForTest([&](int n) {
      if (draws.empty()) return 0;
      const int value = draws.front();
      draws.erase(draws.begin());
      return value % n;
    });
    now_.minute = 31;
    TickToMove();
    SetRandomForTest({});
    ASSERT_TRUE(form_.State().StarActive);
    const int width = form_.width();
    EXPECT_EQ(form_.State().StarX, width);
    for (int i = 0; i < 10; ++i) form_.onTick();
    EXPECT_EQ(form_.State().StarX, width - 20);
    EXPECT_EQ(form_.State().StarY, 40);
    const QImage window = form_.grab(QRect(width - 40, 0, 40, 60)).toImage();
    const int left = width - 40;
    for (int k = 2; k < 10; ++k) {
      EXPECT_EQ(window.pixelColor(width - 2 * k + 1 - left, 20 + 2 * k + 1), QColor(Qt::white))
          << k;
      EXPECT_EQ(window.pixelColor(width - 2 * k - left, 20 + 2 * k), QColor(Qt::black)) << k;
    }
    EXPECT_EQ(window.pixelColor(width - 20 - left, 40), QColor(255, 255, 0));  // the star
    EXPECT_EQ(window.pixelColor(width - 19 - left, 41), QColor(Qt::white));
  });
}

TEST(PatternPaint, TilesFromTheTopLeftStretchesWithoutSmoothingAndSkipsBadFiles) {
  test::TempDir dir;
  QImage tile(4, 3, QImage::Format_RGB32);
  tile.fill(Qt::green);
  tile.setPixelColor(0, 0, Qt::red);
  ASSERT_TRUE(tile.save(QString::fromStdString(dir / "tile.bmp"), "BMP"));
  QImage pair(2, 1, QImage::Format_RGB32);
  pair.setPixelColor(0, 0, Qt::red);
  pair.setPixelColor(1, 0, Qt::blue);
  ASSERT_TRUE(pair.save(QString::fromStdString(dir / "pair.bmp"), "BMP"));
  std::ofstream(dir / "broken.bmp") << "BM not a picture";

  QImage box(20, 12, QImage::Format_RGB32);
  box.fill(Qt::white);
  {
    QPainter painter(&box);
    EXPECT_TRUE(PaintPattern(painter, QRect(2, 1, 10, 7), "TILE.BMP", 1, dir.Dir()));
  }
  for (QPoint red : {QPoint(2, 1), QPoint(6, 1), QPoint(10, 1), QPoint(2, 4), QPoint(10, 7)}) {
    EXPECT_EQ(box.pixelColor(red), QColor(Qt::red)) << red.x() << "," << red.y();
  }
  EXPECT_EQ(box.pixelColor(11, 7), QColor(Qt::green));  // the last tiles are cut
  EXPECT_EQ(box.pixelColor(12, 8), QColor(Qt::white));  // nothing outside the box
  EXPECT_EQ(box.pixelColor(1, 0), QColor(Qt::white));

  box.fill(Qt::white);
  {
    QPainter painter(&box);
    EXPECT_TRUE(PaintPattern(painter, box.rect(), dir / "pair.bmp", 0, "/nowhere/"));
  }
  EXPECT_EQ(CountPixels(box, QRect(0, 0, 10, 12), Qt::red), 120);
  EXPECT_EQ(CountPixels(box, QRect(10, 0, 10, 12), Qt::blue), 120);

  for (const char* bad : {"broken.bmp", "missing.bmp"}) {
    box.fill(Qt::white);
    QPainter painter(&box);
    EXPECT_FALSE(PaintPattern(painter, box.rect(), bad, 1, dir.Dir()));
    painter.end();
    EXPECT_EQ(CountPixels(box, box.rect(), Qt::white), 240) << bad;
  }
}

// The default picture comes with the program: a program directory elsewhere
// (ZOLT_HOME, the config directory) with no copy of its own still shows it.
TEST(PatternPaint, DefaultPictureFoundBesideTheProgramFile) {
  ASSERT_TRUE(FileExists(ProgramDataDir() + "mrbl_r8.bmp"))
      << "the build puts the default picture beside its programs";
  test::TempDir home;
  QImage box(20, 12, QImage::Format_RGB32);
  box.fill(Qt::white);
  QPainter painter(&box);
  EXPECT_TRUE(PaintPattern(painter, box.rect(), "mrbl_r8.bmp", 1, home.Dir()));
  painter.end();
  EXPECT_LT(CountPixels(box, box.rect(), Qt::white), 240);
}

}  // namespace
}  // namespace zolt
