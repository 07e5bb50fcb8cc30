// The main window on the offscreen platform, with IDLEMON, the desktop and the other
// windows replaced by recording fakes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <deque>
#include <memory>

#include "main/AboutBox.h"
#include "main/IdleGauge.h"
#include "main/MainWindow.h"
#include "platform/HelpEngine.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/regional.h"
#include "platform/sjis.h"
#include "support/temp_dir.h"
#include "support/typing.h"
#include "widgets/BevelPanel.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

using test::TempDir;
using test::TypeInto;

// Stands in for what the window does to the outside world. The tests set the answers (counters,
// dosBox, saverActive, the dialog results, memoChoice) and read back the logs and counts that the
// window's calls leave behind. Vectors keep the order of the calls, so a test can check sequences
// such as "off at the start, on at the end".
struct Recorder {
  std::deque<int16_t> counters;  // what DECSVCTR returns, one per call
  int decrements = 0;
  std::vector<int16_t> delays;
  int installs = 0;
  int removes = 0;
  bool saverActive = true;
  std::vector<bool> saverSwitches;
  // True takes hold of the desktop's own saver and false lets it go, so a balanced run reads
  // {true, false}.
  std::vector<bool> desktopHolds;
  bool dosBox = false;
  // The return time dialog counts as cancelled unless a test sets Accepted.
  int returnTimeResult = QDialog::Rejected;
  int16_t dialogHour = 14;
  int16_t dialogMinute = 7;
  int returnTimeAsks = 0;
  std::vector<AbsenceParams> bars;
  std::vector<BarLook> looks;
  std::vector<std::string> messages;
  // Without a value it stands for a file choice that was cancelled.
  std::optional<std::string> memoChoice;
  std::vector<std::string> memoShown;
  std::string startDir;
  int abouts = 0;

  // The callbacks capture this, so the recorder must stay at its address and outlive the window
  // built from them. A test may replace single callbacks in the returned struct before it passes
  // them on; a replaced callback no longer logs here unless it does so itself.
  MainWindowServices Services() {
    MainWindowServices s;
    s.idlemon.setStartDelay = [this](int16_t d) { delays.push_back(d); };
    s.idlemon.decrementCounter = [this] {
      ++decrements;
      // When the scripted values run out, the answer is -100. Being below zero, it neither moves
      // the gauge nor starts an absence, so extra ticks do no harm to a test.
      int16_t value = counters.empty() ? int16_t(-100) : counters.front();
      if (!counters.empty()) counters.pop_front();
      return value;
    };
    s.installIdleHook = [this] { ++installs; };
    s.removeIdleHook = [this] { ++removes; };
    s.isDosBoxActive = [this] { return dosBox; };
    s.screenSaverActive = [this] { return saverActive; };
    s.setScreenSaverActive = [this](bool on) { saverSwitches.push_back(on); };
    s.holdDesktopSaver = [this](bool hold) { desktopHolds.push_back(hold); };
    s.askReturnTime = [this](int16_t& h, int16_t& m) {
      ++returnTimeAsks;
      // Hour and minute are written whatever the result is, even for Rejected. The test of the
      // cancelled dialog depends on this.
      h = dialogHour;
      m = dialogMinute;
      return returnTimeResult;
    };
    s.showBar = [this](const BarLook& look, AbsenceParams& params) {
      looks.push_back(look);
      bars.push_back(params);
    };
    s.chooseMemoFile = [this](const std::string& dir) {
      startDir = dir;
      return memoChoice;
    };
    s.showMemoFile = [this](const std::string& path) { memoShown.push_back(path); };
    s.showAbout = [this] { ++abouts; };
    return s;
  }
};

// Gives each test its own program directory, a fixed clock and a message presenter that logs
// instead of opening a box. A test first writes its files and sets up the recorder, then creates
// the window, which reads the settings as it is built, and then calls the window's handlers
// directly.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the window is created, because ZOLT.INI and ZOLT.DAT are looked up in this
    // directory.
    SetProgramDir(dir.Dir());
    SetMessagePresenter([this](const std::string& text, MessageButtons) {
      recorder.messages.push_back(text);
      return MessageResult::Ok;
    });
    RegionalSettings regional;
    // In the Windows regional settings 1 means the 24-hour clock. Setting it here keeps the
    // expected time texts independent of the machine the tests run on.
    regional.iTime = 1;
    SetRegionalForTest(regional);
    SetClockAt(9, 5, 10);
  }
  void TearDown() override {
    // The window goes first, so that none exists any more when the presenter, clock and random
    // overrides are taken away. They are global and would otherwise reach into the next test.
    form.reset();
    SetMessagePresenter({});
    SetClockForTest({});
    SetRandomForTest({});
  }

  void SetClockAt(int hour, int minute, int second) {
    // The numbers are captured by value and time stands still between calls. A test moves the
    // clock by calling SetClockAt again, which replaces this function.
    SetClockForTest([hour, minute, second] {
      LocalDateTime t;
      t.year = 2026;
      t.month = 12;
      t.day = 20;
      t.hour = hour;
      t.minute = minute;
      t.second = second;
      return t;
    });
  }

  // ZOLT.INI from "[Section]" and "key=value" lines.
  void WriteIni(std::initializer_list<const char*> lines) {
    // Write this before Create(): a window that already exists has read its settings.
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    dir.Write("ZOLT.INI", text);
  }

  // A presence file with the own handle and one colleague.
  std::string PresencePath() const { return dir.Dir() + "FOLLOWME.DAT"; }
  // The extra lines are added after the [LAN] keys, so they need a section line of their own in
  // front, or their keys would count as part of [LAN].
  void WriteLanIni(std::initializer_list<const char*> more = {}) {
    const std::string file = "FollowMeFile=" + PresencePath();
    std::vector<std::string> lines = {"[LAN]", "Operate=1", "HandleName=taro", file};
    for (const char* line : more) lines.emplace_back(line);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.Write("ZOLT.INI", text);
    // The own line starts with the placeholder "x". A test that finds another text there knows
    // that the window has written it.
    dir.Write("FOLLOWME.DAT", "hanako:" + Sjis("在席") + "\r\ntaro:x\r\n");
  }
  // Returns the line without its line end, or an empty string if the handle has none. In the file
  // from WriteLanIni "taro:" starts at byte 13 (7 for "hanako:", 4 for the two double-byte
  // characters, 2 for the line end) and the next line end is at 19, so 6 bytes, "taro:x", are
  // returned.
  std::string OwnPresenceLine() const {
    const std::string bytes = dir.Read("FOLLOWME.DAT");
    const std::size_t start = bytes.find("taro:");
    if (start == std::string::npos) return {};
    return bytes.substr(start, bytes.find("\r\n", start) - start);
  }

  // Builds the window without showing it, so a test that needs the first activation calls show()
  // itself. In the assignment the new window is built before an older one is destroyed; a test
  // that wants a second window resets form first.
  MainWindow& Create() {
    form = std::make_unique<MainWindow>(recorder.Services());
    return *form;
  }

  TempDir dir;
  // Declared before form, so it is destroyed after the window whose callbacks point to it.
  Recorder recorder;
  std::unique_ptr<MainWindow> form;
};

// Neither ZOLT.INI nor ZOLT.DAT exists here, so the values are the built-in ones.
TEST_F(MainWindowTest, FirstStartOffersTheDefaultPhrasesAndTheDesignedSize) {
  MainWindow& f = Create();
  EXPECT_EQ(f.size(), QSize(424, 166));
  EXPECT_EQ(f.headerBox->count(), 1);
  EXPECT_EQ(f.destinationBox->count(), 3);
  EXPECT_EQ(f.footerBox->count(), 1);
  EXPECT_EQ(f.SaverPhrases.size(), 2u);
  EXPECT_EQ(MainWindow::BoxText(f.headerBox), Sjis("私は"));
  EXPECT_EQ(MainWindow::BoxText(f.destinationBox), Sjis("食堂"));
  EXPECT_EQ(MainWindow::BoxText(f.footerBox), Sjis("にいます"));
  // The phrase file was not there before, so creating the window is what wrote it.
  EXPECT_TRUE(dir.Exists("ZOLT.DAT"));
  EXPECT_FALSE(f.agdButton->isEnabled());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Orbek for Windows"));
  EXPECT_EQ(f.startButton->text(), QStringLiteral("START"));
  EXPECT_EQ(f.idleGauge->value(), 100);
  EXPECT_EQ(f.memoButton->toolTip(), QStringFromSjis(Sjis("メモ確認")));
  EXPECT_EQ(f.helpButton->toolTip(), QStringFromSjis(Sjis("ヘルプ")));
}

TEST_F(MainWindowTest, BoxSelectionsComeFromTheSettingsFile) {
  WriteIni({"[Orbek]", "Header=0", "Orbek=2", "Footer=5"});
  MainWindow& f = Create();
  EXPECT_EQ(f.headerBox->currentIndex(), 0);
  // Indexes count from 0, so Orbek=2 selects the last of the three default destinations.
  EXPECT_EQ(f.destinationBox->currentIndex(), 2);
  EXPECT_EQ(MainWindow::BoxText(f.destinationBox), Sjis("$ただいま瞑想中"));
  // An index the box has no item for leaves it without a selection.
  EXPECT_EQ(f.footerBox->currentIndex(), -1);
  EXPECT_EQ(MainWindow::BoxText(f.footerBox), "");
}

// No settings file is written, so this also fixes that the idle saver is off by default. The tick
// must not even ask for the counter.
TEST_F(MainWindowTest, SaverModeZeroLeavesHookAndScreenSaverAlone) {
  MainWindow& f = Create();
  f.show();
  f.onClockTick();
  f.shutDown();
  EXPECT_EQ(recorder.installs, 0);
  EXPECT_EQ(recorder.removes, 0);
  EXPECT_TRUE(recorder.saverSwitches.empty());
  EXPECT_TRUE(recorder.desktopHolds.empty());
  EXPECT_EQ(recorder.decrements, 0);
  EXPECT_EQ(f.idleGauge->value(), 100);
  EXPECT_TRUE(recorder.bars.empty());
}

TEST_F(MainWindowTest, SaverModeHooksAndSwitchesTheScreenSaverForTheWholeRun) {
  WriteIni({"[Saver]", "Mode=1", "StartDelay=120"});
  MainWindow& f = Create();
  EXPECT_EQ(recorder.installs, 1);
  EXPECT_EQ(recorder.delays, std::vector<int16_t>{120});
  EXPECT_EQ(recorder.saverSwitches, std::vector<bool>{false});
  EXPECT_EQ(recorder.desktopHolds, std::vector<bool>{true});
  // The counter is filled from StartDelay at creation, before a tick has asked for a value.
  EXPECT_EQ(f.IdleCounter, 120);
  f.shutDown();
  EXPECT_EQ(recorder.removes, 1);
  EXPECT_EQ(recorder.saverSwitches, (std::vector<bool>{false, true}));
  EXPECT_EQ(recorder.desktopHolds, (std::vector<bool>{true, false}));
  // The program end writes the settings.
  EXPECT_TRUE(dir.Exists("ZOLT.INI"));
}

TEST_F(MainWindowTest, ScreenSaverOffAtStartStaysOffAtTheEnd) {
  WriteIni({"[Saver]", "Mode=2"});
  // This is the state the window finds at the start. The end puts that state back instead of
  // switching the saver on regardless, hence the second false below.
  recorder.saverActive = false;
  MainWindow& f = Create();
  f.shutDown();
  EXPECT_EQ(recorder.saverSwitches, (std::vector<bool>{false, false}));
  // The desktop's saver is let go even though the X saver stays off.
  EXPECT_EQ(recorder.desktopHolds, (std::vector<bool>{true, false}));
}

TEST_F(MainWindowTest, GaugeFollowsTheCounterAndZeroStartsTheIdleAbsence) {
  WriteIni({"[Saver]", "Mode=1", "SvStrPtr=0", "StartDelay=180"});
  // One value per tick. The expected gauge values fit (counter + 1) * 100 / StartDelay in whole
  // numbers, capped at 100: 181 * 100 / 180 gives 100, 2 * 100 / 180 gives 1, and 1 * 100 / 180
  // gives 0.
  recorder.counters = {180, 1, 0};
  MainWindow& f = Create();
  f.show();
  // Drops the delay set at creation, so that the list below holds just what the expiry causes.
  recorder.delays.clear();

  f.onClockTick();
  EXPECT_EQ(f.idleGauge->value(), 100);
  f.onClockTick();
  EXPECT_EQ(f.idleGauge->value(), 1);
  EXPECT_TRUE(recorder.bars.empty());
  f.onClockTick();
  EXPECT_EQ(f.idleGauge->value(), 0);
  EXPECT_EQ(f.IdleCounter, 0);

  ASSERT_EQ(recorder.bars.size(), 1u);
  const AbsenceParams& bar = recorder.bars[0];
  EXPECT_TRUE(bar.SaverFlag);
  // An ordinary saver phrase reaches the bar with "$" in front, unlike the date phrase in
  // DateLineSaverPhraseIsUsedUnchanged.
  EXPECT_EQ(bar.DestText, "$" + Sjis("ただいま席をはずしています"));
  EXPECT_EQ(bar.HeaderText, Sjis("私は"));
  EXPECT_EQ(bar.FooterText, Sjis("にいます"));
  EXPECT_EQ(bar.MemoDir, dir.Dir());
  // Expiry and the bar each set the delay again.
  EXPECT_EQ(recorder.delays, (std::vector<int16_t>{180, 180}));
  // The fake bar returns at once, so by now the absence is over and the timer has been started
  // again.
  EXPECT_TRUE(f.clockTimer->isActive());
}

TEST_F(MainWindowTest, CounterBelowZeroBeforeTheFirstInputLeavesTheGauge) {
  WriteIni({"[Saver]", "Mode=1", "StartDelay=180"});
  // 90 of 180 puts the gauge at 50. The two negative values must change nothing: here it takes the
  // value zero to start an absence, and being below it is not enough.
  recorder.counters = {90, -5, -6};
  MainWindow& f = Create();
  f.onClockTick();
  EXPECT_EQ(f.idleGauge->value(), 50);
  f.onClockTick();
  f.onClockTick();
  EXPECT_EQ(f.idleGauge->value(), 50);
  EXPECT_TRUE(recorder.bars.empty());
}

TEST_F(MainWindowTest, ActiveTtyWindowPausesTheCountdown) {
  WriteIni({"[Saver]", "Mode=1", "StartDelay=180"});
  recorder.counters = {90};
  MainWindow& f = Create();
  f.onClockTick();
  ASSERT_EQ(f.idleGauge->value(), 50);
  recorder.dosBox = true;
  recorder.delays.clear();
  f.onClockTick();
  EXPECT_EQ(f.idleGauge->value(), 100);
  // The second tick did not ask for the counter. It set the full delay again instead, so the
  // countdown begins anew once the other window is left.
  EXPECT_EQ(recorder.decrements, 1);
  EXPECT_EQ(recorder.delays, std::vector<int16_t>{180});
}

TEST_F(MainWindowTest, DateLineSaverPhraseIsUsedUnchanged) {
  // Index 1 is the second of the two default saver phrases, the one that stands for the date.
  WriteIni({"[Saver]", "Mode=1", "SvStrPtr=1", "StartDelay=30"});
  recorder.counters = {0};
  MainWindow& f = Create();
  f.onClockTick();
  ASSERT_EQ(recorder.bars.size(), 1u);
  EXPECT_EQ(recorder.bars[0].DestText, Sjis("日付表示"));
}

TEST_F(MainWindowTest, SaverIndexOutsideTheListAbandonsTheIdleStart) {
  // The default list has two phrases, so 7 points past its end. LAN operation is on so that the
  // test can also see whether a status was written.
  WriteLanIni({"[Saver]", "Mode=1", "SvStrPtr=7", "StartDelay=30"});
  recorder.counters = {0};
  MainWindow& f = Create();
  const std::string before = OwnPresenceLine();
  // The error leaves the tick handler and has to come before both the presence file and the bar
  // are touched. Otherwise colleagues would read of a pause that did not take place.
  EXPECT_THROW(f.onClockTick(), ZoltError);
  EXPECT_TRUE(recorder.bars.empty());
  EXPECT_EQ(OwnPresenceLine(), before);
}

TEST_F(MainWindowTest, EditedValuesOutsideTheRangesRunSanely) {
  // A mode above 2 draws at random; a delay below 1 counts with the shortest delay.
  WriteIni({"[Saver]", "Mode=5"});
  // Draws the highest number possible. With two default phrases that is index 1, the date phrase
  // expected below.
  SetRandomForTest([](int n) { return n - 1; });
  // The first value tells which delay is in use: with 30, (14 + 1) * 100 / 30 gives exactly 50.
  recorder.counters = {14, 0};
  MainWindow& f = Create();
  EXPECT_EQ(recorder.installs, 1);
  // Set in the live settings after creation, so the value does not pass through the reading of the
  // file.
  f.settings.StartDelay = 0;
  recorder.delays.clear();
  f.onClockTick();
  EXPECT_EQ(f.idleGauge->value(), 50);
  f.onClockTick();
  ASSERT_EQ(recorder.bars.size(), 1u);
  EXPECT_EQ(recorder.bars[0].DestText, Sjis("日付表示"));
  EXPECT_EQ(recorder.delays, (std::vector<int16_t>{30, 30}));
}

TEST_F(MainWindowTest, IdleStartWritesPausedToThePresenceFile) {
  WriteLanIni({"[Saver]", "Mode=1", "StartDelay=30"});
  recorder.counters = {0};
  std::string lineDuringBar;
  MainWindowServices services = recorder.Services();
  // The status has to be read from inside the bar, because the window writes the line anew once
  // the bar returns. This fake replaces the recorder's, so recorder.bars stays empty here.
  services.showBar = [&](const BarLook&, AbsenceParams&) { lineDuringBar = OwnPresenceLine(); };
  form = std::make_unique<MainWindow>(services);
  // Creating the window has already replaced the placeholder with the status for present. The bar
  // then changes it to paused, its end back to present, and shutDown to the status for having
  // left.
  EXPECT_EQ(OwnPresenceLine(), "taro:" + Sjis("在席"));
  form->onClockTick();
  EXPECT_EQ(lineDuringBar, "taro:" + Sjis("休止"));
  EXPECT_EQ(OwnPresenceLine(), "taro:" + Sjis("在席"));
  form->shutDown();
  EXPECT_EQ(OwnPresenceLine(), "taro:" + Sjis("退席"));
  // Rewriting the own line must leave the colleague's line in the shared file.
  EXPECT_NE(dir.Read("FOLLOWME.DAT").find("hanako:"), std::string::npos);
}

TEST_F(MainWindowTest, StartWithReturnTimeCancelledDoesNothingButKeepsTheFields) {
  // DspMode=1 is what makes START ask for the return time first. TypedDestinationIsWhatStartUses,
  // without this key, expects no question.
  WriteLanIni({"[Clock]", "DspMode=1"});
  MainWindow& f = Create();
  const std::string before = OwnPresenceLine();
  recorder.returnTimeResult = QDialog::Rejected;
  f.onStartClicked();
  EXPECT_EQ(recorder.returnTimeAsks, 1);
  EXPECT_TRUE(recorder.bars.empty());
  EXPECT_EQ(OwnPresenceLine(), before);
  // 14:07 comes from the fake dialog, which fills in its fields before it reports the cancel. The
  // window keeps them although no absence starts.
  EXPECT_EQ(f.ReturnHour, 14);
  EXPECT_EQ(f.ReturnMinute, 7);
}

TEST_F(MainWindowTest, StartWithReturnTimeConfirmedWritesDestinationAndTime) {
  WriteLanIni({"[Clock]", "DspMode=1"});
  MainWindow& f = Create();
  recorder.returnTimeResult = QDialog::Accepted;
  recorder.dialogHour = 9;
  recorder.dialogMinute = 5;
  f.onStartClicked();
  ASSERT_EQ(recorder.bars.size(), 1u);
  const AbsenceParams& bar = recorder.bars[0];
  EXPECT_FALSE(bar.SaverFlag);
  EXPECT_EQ(bar.DestText, Sjis("食堂"));
  EXPECT_EQ(bar.ReturnHour, 9);
  EXPECT_EQ(bar.ReturnMinute, 5);
  EXPECT_EQ(bar.DspMode, 1);
  EXPECT_TRUE(bar.Operate);
  EXPECT_EQ(bar.HandleName, "taro");
  // After the bar the line is back to present.
  EXPECT_EQ(OwnPresenceLine(), "taro:" + Sjis("在席"));
}

TEST_F(MainWindowTest, PresenceStatusOfStartIsDestinationAtReturnTimeByteForByte) {
  WriteLanIni({"[Clock]", "DspMode=1"});
  recorder.returnTimeResult = QDialog::Accepted;
  recorder.dialogHour = 9;
  recorder.dialogMinute = 5;
  std::string lineDuringBar;
  MainWindowServices services = recorder.Services();
  services.showBar = [&](const BarLook&, AbsenceParams&) { lineDuringBar = OwnPresenceLine(); };
  form = std::make_unique<MainWindow>(services);
  form->onStartClicked();
  // The first four bytes are the destination in Shift-JIS, then come "@" and the hour padded to
  // two places. They are spelled out so that the check does not go through Sjis(). The "@" ends
  // the escape before it; a hex digit in that place would be read as part of the escape.
  EXPECT_EQ(lineDuringBar, std::string("taro:\x90\x48\x93\xb0@ 9:05"));
}

// A handle of blanks has its own line: no error box at the start or on START.
TEST_F(MainWindowTest, HandleOfBlanksWritesItsOwnPresenceLine) {
  // Written by hand because WriteLanIni has a fixed handle. The quotes in the settings file keep
  // the two blanks, which make up the whole name.
  dir.Write("ZOLT.INI",
            "[LAN]\r\nOperate=1\r\nHandleName=\"  \"\r\nFollowMeFile=" + PresencePath() + "\r\n");
  dir.Write("FOLLOWME.DAT", "hanako:x\r\n");
  MainWindow& f = Create();
  // The file had no line for this handle, so one is added after the colleague's, with both blanks
  // kept in front of the colon.
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "hanako:x\r\n  :" + Sjis("在席") + "\r\n");
  QTest::mouseClick(f.startButton, Qt::LeftButton);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "hanako:x\r\n  :" + Sjis("在席") + "\r\n");  // after the bar
  EXPECT_EQ(recorder.messages, std::vector<std::string>{});
}

TEST_F(MainWindowTest, TypedDestinationIsWhatStartUses) {
  MainWindow& f = Create();
  f.destinationBox->setEditText(QStringFromSjis(Sjis("会議室")));
  f.onStartClicked();
  ASSERT_EQ(recorder.bars.size(), 1u);
  EXPECT_EQ(recorder.bars[0].DestText, Sjis("会議室"));
  EXPECT_EQ(recorder.returnTimeAsks, 0);
}

// The boxes take what is typed as it is: no completion from the list, no change of case.
TEST_F(MainWindowTest, TypedPhrasesAreUsedAsTypedNotCompletedFromTheList) {
  // The list is chosen so that completion would show: "食" and "de" are beginnings of its entries,
  // and "DEST" differs from "dest" in case alone. Qt's editable combo boxes complete without
  // regard to case by default.
  dir.Write("ZOLT.DAT",
            "[Header]\r\n[Orbek]\r\n" + Sjis("食堂") + "\r\ndest\r\n[Footer]\r\n[Saver]\r\n");
  MainWindow& f = Create();
  f.show();
  const struct {
    const char* typed;
    bool enter;
  } cases[] = {{"食", false}, {"DEST", true}, {"de", true}};
  for (const auto& c : cases) {
    f.destinationBox->lineEdit()->clear();
    f.destinationBox->setFocus();
    TypeInto(f.destinationBox->lineEdit(), QString::fromUtf8(c.typed));
    // Return is a separate way for a combo box to take over a list entry, so two of the cases
    // press it before START.
    if (c.enter) QTest::keyClick(f.destinationBox->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(f.startButton, Qt::LeftButton);
    ASSERT_FALSE(recorder.bars.empty()) << c.typed;
    EXPECT_EQ(recorder.bars.back().DestText, Sjis(c.typed)) << c.typed;
  }
}

// Phrases nobody edited are written back with their bytes, even where Unicode has no round
// trip for them: a line cut at 255 bytes inside a character, an NEC-selected IBM extension
// character (ED40, which Unicode would bring back as FA5C).
TEST_F(MainWindowTest, UneditedPhrasesKeepTheirBytesThroughLoadAndSave) {
  // 254 single bytes and the first half of a double-byte character make 255 bytes. The half
  // character has no Unicode form that would lead back to the same byte.
  const std::string cutInsideACharacter = std::string(254, 'a') + "\x88";
  const std::string file = "[Header]\r\n" + cutInsideACharacter + "\r\n[Orbek]\r\n\xED\x40\r\n" +
                           Sjis("食堂") + "\r\n[Footer]\r\n[Saver]\r\n";
  dir.Write("ZOLT.DAT", file);
  MainWindow& f = Create();
  // Selecting the entry without typing must hand over its stored bytes, not a conversion of the
  // text shown.
  f.destinationBox->setCurrentIndex(0);
  f.onStartClicked();
  ASSERT_EQ(recorder.bars.size(), 1u);
  EXPECT_EQ(recorder.bars[0].HeaderText, cutInsideACharacter);
  EXPECT_EQ(recorder.bars[0].DestText, "\xED\x40");
  f.QueryEndSession();
  // The whole file is compared, so section order and line ends have to survive as well.
  EXPECT_EQ(dir.Read("ZOLT.DAT"), file);
}

TEST_F(MainWindowTest, BreakModeZeroEndsTheProgramAfterTheBar) {
  WriteLanIni({"[Misc]", "BreakMode=0"});
  MainWindow& f = Create();
  f.show();
  f.onStartClicked();
  // With mode 0 the end of the bar is the end of the program: the window is hidden, the sign-off
  // status and the settings are written, and the timer stays stopped.
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(OwnPresenceLine(), "taro:" + Sjis("退席"));
  EXPECT_NE(dir.Read("ZOLT.INI").find("Version=1.04"), std::string::npos);
  EXPECT_FALSE(f.clockTimer->isActive());
}

TEST_F(MainWindowTest, BreakModeOneMinimisesAndTwoShowsTheWindowWithStartFocused) {
  WriteIni({"[Misc]", "BreakMode=1"});
  {
    MainWindow& f = Create();
    f.show();
    f.onStartClicked();
    EXPECT_TRUE(f.isMinimized());
    EXPECT_TRUE(f.isVisible());
  }
  // Destroys the first window before the settings change. The inner blocks keep the reference f
  // from being used past this point.
  form.reset();
  WriteIni({"[Misc]", "BreakMode=2"});
  {
    MainWindow& f = Create();
    f.show();
    // Moves the focus away from START, so that finding it there later shows that the window has
    // put it back.
    f.destinationBox->setFocus();
    f.onStartClicked();
    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.focusWidget(), f.startButton);
    EXPECT_TRUE(f.clockTimer->isActive());
  }
}

TEST_F(MainWindowTest, IconStartMinimisesOnceAfterTheStartOnly) {
  WriteIni({"[Misc]", "IconStart=1"});
  MainWindow& f = Create();
  f.show();  // the first activation
  EXPECT_TRUE(f.clockTimer->isActive());
  // Showing the window does not minimise it; the first tick afterwards does.
  f.onClockTick();
  EXPECT_TRUE(f.isMinimized());

  f.showNormal();
  // Called directly to stand for a renewed activation. The tick after it must leave the window
  // open, which shows that the request from the settings was used up by the first one.
  f.onActivated();  // a later activation, e.g. after a dialog closed
  f.onClockTick();
  EXPECT_FALSE(f.isMinimized());
}

TEST_F(MainWindowTest, PreviewShowsTheBarLookAndTheClockCaptionRules) {
  // Colours are numbers with red in the lowest byte: 255 is red, 65280 (0x00FF00) is green and
  // 16711680 (0xFF0000) is blue. In the order usual for web colours, red and blue would be
  // swapped.
  WriteIni({"[Bar]", "Pattern=0", "BarColor=255", "BarStyle=1", "FontColor=65280", "[Clock]",
            "ClkColor=16711680", "FontItalic=0"});
  MainWindow& f = Create();
  f.show();
  // No tick has run yet, so the preview shows this start text and not the time of the test clock.
  EXPECT_EQ(f.MiniClockText, "00:00");
  EXPECT_EQ(f.previewBarPanel->Color(), QColor(255, 0, 0));
  EXPECT_EQ(f.previewBarPanel->InnerBevel(), Bevel::Lowered);
  EXPECT_EQ(f.previewTextLabel->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  EXPECT_EQ(f.previewTextLabel->font().pixelSize(), 16);
  EXPECT_EQ(f.previewHighlightLabel->text(), QStringFromSjis(Sjis("私はここよ")));
  // Highlight, text and shadow are three labels set one pixel apart along the diagonal, at 8, 9
  // and 10, which gives the raised look.
  EXPECT_EQ(f.previewHighlightLabel->pos(), QPoint(8, 8));
  EXPECT_EQ(f.previewShadowLabel->pos(), QPoint(10, 10));
  EXPECT_EQ(f.previewTextLabel->pos(), QPoint(9, 9));
  EXPECT_EQ(f.previewClockPanel->Color(), QColor(0, 0, 255));
  EXPECT_EQ(f.previewClockPanel->Caption(), QStringLiteral(" 00:00"));
  // Right-aligned six pixels from the preview's edge, as wide as the text and a "0".
  const QRect clock = f.previewClockPanel->geometry();
  // QRect::right() is left + width - 1, so 1 is added to get the true edge.
  EXPECT_EQ(clock.right() + 1, f.previewBarPanel->width() - 6);
  EXPECT_EQ(clock.width(), f.previewClockMeasureLabel->fontMetrics().horizontalAdvance("00:000"));

  // Italic clock font: no blank in front.
  f.settings.ClockFont.italic = true;
  // The blank in front belongs to the one-digit hour. The italic rule adds its blank at the end,
  // whereas the upright font gets it in front.
  f.ShowPreviewClock(" 9:05");
  EXPECT_EQ(f.previewClockPanel->Caption(), QStringLiteral(" 9:05 "));
  f.ShowPreviewClock("12:30");
  EXPECT_EQ(f.previewClockPanel->Caption(), QStringLiteral("12:30 "));
  f.settings.ClockFont.italic = false;
  f.ShowPreviewClock("12:30");
  EXPECT_EQ(f.previewClockPanel->Caption(), QStringLiteral(" 12:30"));

  // Pattern switched off and on.
  f.settings.BarColor = 0xFF0000;
  f.settings.BarStyle = 0;
  // Changing the settings alone does not touch the preview; this call carries them over.
  f.ApplyBarLook();
  EXPECT_EQ(f.previewBarPanel->Color(), QColor(0, 0, 255));
  EXPECT_EQ(f.previewBarPanel->InnerBevel(), Bevel::None);
  EXPECT_TRUE(f.previewPatternPicture->pixmap().isNull());
}

TEST_F(MainWindowTest, PreviewClockIsRedrawnWhenTheMinuteChangesOnly) {
  MainWindow& f = Create();
  f.show();
  f.onClockTick();
  EXPECT_EQ(f.MiniClockText, " 9:05");
  // Two blanks: one pads the hour in " 9:05", the other is the one put in front for an upright
  // font.
  EXPECT_EQ(f.previewClockPanel->Caption(), QStringLiteral("  9:05"));
  // A marker that survives as long as nobody redraws the caption. The tick at 9:05:40 must leave
  // it, the one at 9:06:00 must replace it.
  f.previewClockPanel->SetCaption(QStringLiteral("mark"));
  SetClockAt(9, 5, 40);
  f.onClockTick();
  EXPECT_EQ(f.previewClockPanel->Caption(), QStringLiteral("mark"));
  SetClockAt(9, 6, 0);
  f.onClockTick();
  EXPECT_EQ(f.MiniClockText, " 9:06");
  EXPECT_NE(f.previewClockPanel->Caption(), QStringLiteral("mark"));
}

TEST_F(MainWindowTest, BarLookFollowsTheSettings) {
  WriteIni({"[Bar]", "Pattern=0", "BarColor=255", "FontSize=30", "[Misc]", "Display=1"});
  MainWindow& f = Create();
  f.onStartClicked();
  ASSERT_EQ(recorder.looks.size(), 1u);
  EXPECT_EQ(recorder.looks[0].WindowColor, PackRgb(255, 255, 255));
  // The look carries the packed number as it stands in the file, while the preview turns it into a
  // QColor.
  EXPECT_EQ(recorder.looks[0].BarPanelColor, 255);
  EXPECT_EQ(recorder.looks[0].ClockFont.size, 29);
}

TEST_F(MainWindowTest, MemoButtonOpensTheChosenFileFromTheProgramDirectory) {
  MainWindow& f = Create();
  // The first click has no choice to return, so the start directory is recorded but no memo is
  // shown.
  f.onMemoClicked();
  EXPECT_EQ(recorder.startDir, dir.Dir());
  EXPECT_TRUE(recorder.memoShown.empty());
  recorder.memoChoice = dir.Dir() + "ZT261220.MEM";
  f.onMemoClicked();
  EXPECT_EQ(recorder.memoShown, std::vector<std::string>{dir.Dir() + "ZT261220.MEM"});
}

TEST_F(MainWindowTest, SessionEndSavesAndSignsOff) {
  WriteLanIni();
  MainWindow& f = Create();
  // Empties the phrase file behind the window's back. Finding "[Saver]" in it later proves that
  // the session end wrote the phrases from memory.
  dir.Write("ZOLT.DAT", "");
  f.QueryEndSession();
  EXPECT_EQ(OwnPresenceLine(), "taro:" + Sjis("退席"));
  EXPECT_NE(dir.Read("ZOLT.DAT").find("[Saver]"), std::string::npos);
  EXPECT_NE(dir.Read("ZOLT.INI").find("Version=1.04"), std::string::npos);
}

TEST_F(MainWindowTest, AgdButtonFollowsOperate) {
  // The helper writes Operate=1. Without a settings file the button is disabled, as the first test
  // shows.
  WriteLanIni();
  MainWindow& f = Create();
  EXPECT_TRUE(f.agdButton->isEnabled());
}

TEST_F(MainWindowTest, LanDialogAndBoardPauseTheTimerAndTheBoardNeedsLanOperation) {
  std::vector<std::string> opened;
  MainWindowServices services = recorder.Services();
  // The lambdas use form, which is still empty here. That works because they run after the window
  // has been assigned to it. Each logs whether the timer was running while it was open.
  services.runLanDialog = [&] {
    opened.push_back(form->clockTimer->isActive() ? "lan, timer on" : "lan");
  };
  services.showAgdBoard = [&] {
    opened.push_back(form->clockTimer->isActive() ? "board, timer on" : "board");
    throw ZoltError("the board failed");  // the timer runs again all the same
  };
  form = std::make_unique<MainWindow>(services);
  form->onAgdClicked();
  EXPECT_TRUE(opened.empty());  // LAN operation is off
  form->onLanClicked();
  // Stands in for switching LAN operation on in the dialog, as the fake dialog changes nothing.
  form->settings.Operate = true;
  // The board's error must come through to the caller, and the timer must be started on that path
  // too.
  EXPECT_THROW(form->onAgdClicked(), ZoltError);
  EXPECT_EQ(opened, (std::vector<std::string>{"lan", "board"}));
  EXPECT_TRUE(form->clockTimer->isActive());
}

}  // namespace
}  // namespace zolt

namespace zolt {
namespace {

TEST_F(MainWindowTest, AboutShowsTheVersionAndTheHelpMenuOpensOurPages) {
  MainWindow& f = Create();
  // A box of its own, because the window's showAbout is a fake that just counts the calls.
  AboutBox about;
  EXPECT_EQ(about.windowTitle(), QStringFromSjis(Sjis("=ZOLT= バージョン情報")));
  f.aboutAction->trigger();
  EXPECT_EQ(recorder.abouts, 1);
  EXPECT_EQ(about.versionLabel->text(), QStringLiteral("Version 1.04"));

  std::vector<QUrl> opened;
  // Points the help lookup at the pages in the source tree, which the menu actions need to find a
  // local file.
  qputenv("ZOLT_HELP_DIR", ZOLT_SOURCE_DIR "/assets/help");
  SetHelpOpenerForTest([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  f.contentsAction->trigger();
  f.keywordSearchAction->trigger();
  f.helpOnHelpAction->trigger();
  // Both overrides are undone before the ASSERT below, since a failing ASSERT leaves the function
  // at once. The opener refers to the local list and must not remain installed after that.
  SetHelpOpenerForTest({});
  qunsetenv("ZOLT_HELP_DIR");
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_TRUE(opened[0].toLocalFile().endsWith(HelpContentsPage()));
  EXPECT_TRUE(opened[1].toLocalFile().endsWith(HelpKeywordIndexPage()));
  EXPECT_TRUE(opened[2].toLocalFile().endsWith(HelpOnHelpPage()));
  EXPECT_TRUE(recorder.messages.empty());
  // Built and called on the spot. A separator has an empty text, so the two QString() entries
  // below fix where the separators stand.
  const QStringList menu = [&] {
    QStringList texts;
    for (QAction* action : f.helpMenu->actions()) texts << action->text();
    return texts;
  }();
  EXPECT_EQ(menu,
            QStringList({UiText("目次(&C)"), UiText("キーワードで検索(&S)"), QString(),
                         UiText("ヘルプの使い方(&H)"), QString(), UiText("バージョン情報(&A)")}));
}

}  // namespace
}  // namespace zolt

namespace zolt {
namespace {

TEST_F(MainWindowTest, NothingRestartsTheTimerOrTheCountdownWhileTheBarIsUp) {
  WriteIni({"[Saver]", "Mode=1", "StartDelay=30"});
  // The second zero is there for the tick inside the bar: if that tick counted, it would start
  // another absence.
  recorder.counters = {0, 0};
  MainWindowServices services = recorder.Services();
  // Both results start with values that fail the checks, so the test cannot pass if the fake bar
  // was not run.
  bool timerRanDuringBar = true;
  int barsDuringBar = -1;
  services.showBar = [&](const BarLook&, AbsenceParams& params) {
    recorder.bars.push_back(params);
    // The main window becomes active again (a dialog closed) and a tick is due.
    form->onActivated();
    form->onClockTick();
    timerRanDuringBar = form->clockTimer->isActive();
    barsDuringBar = int(recorder.bars.size());
  };
  form = std::make_unique<MainWindow>(services);
  form->onClockTick();
  EXPECT_FALSE(timerRanDuringBar);
  EXPECT_EQ(barsDuringBar, 1);  // no second absence from inside the first
  EXPECT_EQ(recorder.bars.size(), 1u);
  EXPECT_TRUE(form->clockTimer->isActive());
}

}  // namespace
}  // namespace zolt

namespace zolt {
namespace {

TEST_F(MainWindowTest, AnErrorFromTheBarLeavesTheCountdownRunning) {
  MainWindowServices services = recorder.Services();
  services.showBar = [](const BarLook&, AbsenceParams&) { throw ZoltError("bar failed"); };
  form = std::make_unique<MainWindow>(services);
  // The error passes through the click handler. The mark that a bar is up has to be cleared on
  // this path as well, or later activations would be ignored.
  EXPECT_THROW(form->onStartClicked(), ZoltError);
  EXPECT_TRUE(form->clockTimer->isActive());
  form->onActivated();  // and the next activation is not taken for one during the bar
  // The same text the preview test finds after show() and before a tick.
  EXPECT_EQ(form->MiniClockText, "00:00");
}

}  // namespace
}  // namespace zolt
