// The settings dialog on the offscreen platform, opened from the real main window's settings
// button, with the main window's desktop (IDLEMON, screen saver) replaced by a recording fake.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "bar/PatternChooser.h"
#include "core/phrase_file.h"
#include "core/settings_file.h"
#include "main/MainWindow.h"
#include "main/ProgramWindows.h"
#include "memo/PasswordPrompt.h"
#include "platform/HelpEngine.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "settings/SettingsDialog.h"
#include "support/temp_dir.h"
#include "support/when_shown.h"
#include "widgets/BevelPanel.h"
#include "widgets/ColorsQt.h"

namespace zolt {
namespace {

using test::TempDir;
using test::WhenActive;
using test::WhenReady;

// Stands in for the desktop side of the main window and writes down what the window asks of it, so
// that a test can compare the calls and their order. Services hands out lambdas that hold this
// object's address, so a FakeDesktop must stay in place for as long as a window made from it
// lives.
struct FakeDesktop {
  int installs = 0;
  int removes = 0;
  std::vector<int16_t> delays;
  std::vector<bool> saverSwitches;
  std::vector<bool> desktopHolds;

  MainWindowServices Services() {
    MainWindowServices s;
    s.idlemon.setStartDelay = [this](int16_t d) { delays.push_back(d); };
    // The same count on every call, so no test waits for a real counter to run down.
    s.idlemon.decrementCounter = [] { return int16_t(-100); };
    s.installIdleHook = [this] { ++installs; };
    s.removeIdleHook = [this] { ++removes; };
    s.isDosBoxActive = [] { return false; };
    // The screen saver is reported as on at the start. That is why switching the idle start off
    // again is expected to end with a recorded true.
    s.screenSaverActive = [] { return true; };
    s.setScreenSaverActive = [this](bool on) { saverSwitches.push_back(on); };
    s.holdDesktopSaver = [this](bool hold) { desktopHolds.push_back(hold); };
    // Answers 0 at once and leaves both values as they came, so that no further dialog opens.
    s.askReturnTime = [](int16_t&, int16_t&) { return 0; };
    s.showBar = [](const BarLook&, AbsenceParams&) {};
    s.chooseMemoFile = [](const std::string&) { return std::optional<std::string>(); };
    s.showMemoFile = [](const std::string&) {};
    s.showAbout = [] {};
    return s;
  }
};

// Reads the settings afresh from the test's directory, so a check on the result is a check on what
// reached the file and not on what the window still has in memory.
Settings Loaded(const TempDir& dir) {
  return LoadSettings(dir.Dir(), WindowGeometry{1024, 768, 430, 194}).settings;
}

PhraseLists SavedPhrases(const TempDir& dir) {
  return SplitPhraseLines(LoadPhraseLines(dir.Dir()));
}

// Turns the shown texts back into Shift_JIS, the form in which the phrase lists are kept, so that
// both can be compared directly.
std::vector<std::string> Items(const QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(SjisFromQString(box->itemText(i)));
  return items;
}

std::vector<std::string> S(std::initializer_list<const char*> utf8) {
  std::vector<std::string> texts;
  for (const char* text : utf8) texts.push_back(Sjis(text));
  return texts;
}

void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton);
}

// Types text key by key; a character beyond ASCII comes as the key event's text, as an
// input method or a keyboard layout delivers it.
void Type(QWidget* widget, const QString& text) {
  // Goes by UTF-16 units: each kana or kanji used here is one unit and so one key event.
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// Replaces a field's whole text by typing.
void Retype(QWidget* field, const QString& text) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  // Typing nothing would send no key and leave the selected text standing, so an empty text needs
  // Delete.
  if (text.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Delete);
  } else {
    Type(field, text);
  }
}

// Types lines into a memo: Return between them.
void TypeLines(QPlainTextEdit* memo, const QStringList& lines, bool replace) {
  memo->setFocus();
  if (replace) {
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
  } else {
    // Text is appended, so the caret first goes behind the last line.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  }
  for (int i = 0; i < lines.size(); ++i) {
    // When appending, the first line needs a Return before it as well, or it would run on from the
    // last one: three lines and {"会議室"} give four. After a replace the memo is empty and the first
    // line starts at once. An empty list with replace just clears the memo.
    if (i > 0 || !replace) QTest::keyClick(memo, Qt::Key_Return);
    Type(memo, lines[i]);
  }
}

// The modal dialog of the given kind once it is up.
template <typename T>
T* ModalOf() {
  // Null while no modal window is up or one of another kind is, so the same call serves as the
  // condition to wait for and as the way to the dialog.
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

// Gives each test a directory of its own as the program directory, a recorded desktop, and a real
// main window joined to a real settings dialog. A test writes the files it needs, calls Start,
// then works in the dialog through RunDialog and compares the window, the files and the recorded
// calls afterwards.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Start, so that the window and the dialog find ZOLT.INI and ZOLT.DAT in the
    // test's directory.
    SetProgramDir(dir.Dir());
    // Messages are noted and answered with OK; a real message box would wait for a user.
    SetMessagePresenter([this](const std::string& text, MessageButtons) {
      messages.push_back(text);
      return MessageResult::Ok;
    });
  }
  void TearDown() override {
    // The dialog goes before the chooser and the window, because its services were made from them.
    dialog.reset();
    chooser.reset();
    window.reset();
    // The presenter holds the fixture's address, so it is taken out before the fixture goes.
    SetMessagePresenter({});
    SetHelpOpenerForTest({});
  }

  // The main window, and the settings dialog made as the program makes it.
  void Start() {
    MainWindowServices services = desktop.Services();
    // The lambda looks at the dialog member only when the button is clicked. That lets the window
    // be made first, which the dialog needs for its own services.
    services.runSettingsDialog = [this](int16_t& page) { dialog->RunSettingsDialog(page); };
    window = std::make_unique<MainWindow>(std::move(services));
    // The chooser is made at the first request, so it stays null in tests that never open it.
    SettingsDialogServices settings = SettingsServicesOf(*window, [this]() -> PatternChooser& {
      if (!chooser) chooser = std::make_unique<PatternChooser>();
      return *chooser;
    });
    // A copy of the window's own function is kept, since the next statement replaces it and the
    // replacement still calls it for everything but the screen width.
    auto values = settings.values;
    settings.values = [this, values] {
      MainWindowValues v = values();
      // Read from the fixture at each call, so a test chooses the width by setting the member.
      v.screenWidth = screenWidth;
      return v;
    };
    dialog = std::make_unique<SettingsDialog>(std::move(settings));
  }

  // The main window's settings button; whileOpen runs once the dialog is up and must close it.
  void RunDialog(std::function<void()> whileOpen) {
    // Has to be arranged before the click: onSettingsClicked returns only after the dialog has
    // closed, so nothing after it could act in the open dialog.
    WhenActive(dialog.get(), std::move(whileOpen));
    window->onSettingsClicked();
    EXPECT_FALSE(dialog->isVisible());
  }

  // Changes the page by a click on its tab, as a user does. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void ShowPage(int page) {
    QTabBar* tabs = dialog->pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    ASSERT_EQ(dialog->pages->currentIndex(), page);
  }
  // The tabs are 0 headers, 1 destinations, 2 footers and 3 saver phrases.
  void ShowMemoTab(int tab) {
    QTest::mouseClick(dialog->phraseListTabs, Qt::LeftButton, {},
                      dialog->phraseListTabs->tabRect(tab).center());
    ASSERT_EQ(dialog->phraseListTabs->currentIndex(), tab);
  }

  // Declared before the window and the dialogs, so that the directory and the fake desktop outlive
  // them.
  TempDir dir;
  FakeDesktop desktop;
  std::vector<std::string> messages;
  int screenWidth = 1024;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<PatternChooser> chooser;
  std::unique_ptr<SettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, DesignedCaptionSizeAndPages) {
  Start();
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("各種設定"));
  EXPECT_EQ(dialog->size(), QSize(466, 277));
  // The order is also the page numbering that ShowPage takes: 0 is 行先リスト, 4 is セーバ起動.
  const char* captions[] = {"行先リスト", "バー設定",   "パスワード",
                            "メモ削除",   "セーバ起動", "その他"};
  ASSERT_EQ(dialog->pages->count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dialog->pages->tabText(i), QString::fromUtf8(captions[i]));
  }
  EXPECT_EQ(dialog->okButton->geometry(), QRect(340, 84, 94, 35));
  EXPECT_EQ(dialog->helpButton->geometry(), QRect(344, 210, 90, 35));
}

TEST_F(SettingsDialogTest, OkStoresTheEditsSavesThemAndSwitchesTheIdleStartOn) {
  Start();
  RunDialog([this] {
    // The main window's clock stands still while the dialog is open; it is checked to be running
    // again after OK.
    EXPECT_FALSE(window->clockTimer->isActive());
    TypeLines(dialog->destinationPhrasesText, {QString::fromUtf8("会議室")}, false);
    ShowMemoTab(0);
    TypeLines(dialog->headerPhrasesText, {QString::fromUtf8("僕は"), "", "x"}, true);
    ShowPage(2);
    // The spaces at both ends belong to the password and must come back from the file.
    Retype(dialog->passwordField, " ab ");
    Click(dialog->passwordRequiredCheck);
    ShowPage(4);
    Click(dialog->saverChosenPhraseRadio);
    // 5 seconds confirmed with Enter: the spin edit keeps its minimum, and Enter is OK.
    Retype(dialog->startDelayField, "5");
    QTest::keyClick(dialog->startDelayField, Qt::Key_Return);
  });

  // The three phrases that were there without a file, and the added one behind them.
  const std::vector<std::string> destinations =
      S({"日付表示", "食堂", "$ただいま瞑想中", "会議室"});
  EXPECT_EQ(Items(window->destinationBox), destinations);
  // Adding at the end leaves the selection where it was.
  EXPECT_EQ(window->destinationBox->currentIndex(), 1);
  EXPECT_EQ(Items(window->headerBox), (std::vector<std::string>{Sjis("僕は"), "", "x"}));
  const PhraseLists saved = SavedPhrases(dir);
  EXPECT_EQ(saved.Orbek, destinations);
  EXPECT_EQ(saved.Header, (std::vector<std::string>{Sjis("僕は"), "", "x"}));
  EXPECT_EQ(saved.Footer, S({"にいます"}));

  const Settings s = Loaded(dir);
  EXPECT_EQ(s.PWstr, " ab ");
  EXPECT_TRUE(s.PWReq);
  EXPECT_EQ(s.SaverMode, 1);
  // The typed 5 was raised to the minimum before it was stored.
  EXPECT_EQ(s.StartDelay, 30);
  EXPECT_EQ(window->settings, s);

  // Switched on at once: the X screen saver off, the hook in, the delay set.
  EXPECT_EQ(desktop.saverSwitches, std::vector<bool>{false});
  EXPECT_EQ(desktop.desktopHolds, std::vector<bool>{true});
  EXPECT_EQ(desktop.installs, 1);
  ASSERT_FALSE(desktop.delays.empty());
  EXPECT_EQ(desktop.delays.back(), 30);
  EXPECT_TRUE(window->clockTimer->isActive());
  // The focus can be checked only if the window is active again after the dialog; where the
  // platform has not made it so, the second half lets the check pass.
  EXPECT_TRUE(window->startButton->hasFocus() || !window->isActiveWindow());

  // And off again: the hook out, the screen saver as it was at the start.
  RunDialog([this] {
    ShowPage(4);
    Click(dialog->saverOffRadio);
    Click(dialog->okButton);
  });
  EXPECT_EQ(desktop.removes, 1);
  // The whole record of both runs: false from switching on, true from switching off.
  EXPECT_EQ(desktop.saverSwitches, (std::vector<bool>{false, true}));
  EXPECT_EQ(desktop.desktopHolds, (std::vector<bool>{true, false}));
  EXPECT_EQ(Loaded(dir).SaverMode, 0);
}

TEST_F(SettingsDialogTest, PasswordTypedIsWhatThePromptAcceptsAfterAStartFromTheFile) {
  // The limit is 8 bytes in Shift_JIS, not 8 characters. In "aあいうえ" the a takes 1 byte and each
  // kana 2, 9 in all; a cut at 8 would split え, so 7 bytes stay.
  const struct {
    const char* typed;
    const char* stored;
    bool scramble;
  } cases[] = {
      {" ab ", " ab ", false},
      {" ab ", " ab ", true},
      {"abcdefghij", "abcdefgh", false},  // the prompt takes 8 characters too
      {"\"q\"", "\"q\"", false},
      {"aあいうえ", "aあいう", false},  // 9 bytes: no half character kept
  };
  for (const auto& c : cases) {
    // Each round starts from the ZOLT.INI that the round before it saved.
    Start();
    RunDialog([&] {
      ShowPage(2);
      Retype(dialog->passwordField, QString::fromUtf8(c.typed));
      // The box shows what the round before stored, so it is clicked only where it differs; a
      // click in every round would merely toggle it.
      if (dialog->passwordScrambleCheck->isChecked() != c.scramble)
        Click(dialog->passwordScrambleCheck);
      Click(dialog->okButton);
    });
    // The running settings hold what the file holds, in this session already.
    EXPECT_EQ(window->settings.PWstr, Sjis(c.stored)) << c.typed;
    // Both go before the file is read, so that what follows rests on the file alone, as after a
    // new start.
    dialog.reset();
    window.reset();
    const Settings s = Loaded(dir);
    EXPECT_EQ(s.PWstr, Sjis(c.stored)) << c.typed;
    EXPECT_EQ(s.Scramble, c.scramble) << c.typed;

    PasswordPrompt prompt;
    WhenActive(&prompt, [&] {
      Type(prompt.passwordField, QString::fromUtf8(c.typed));
      Click(prompt.okButton);
    });
    // The prompt gets the full typed text and must shorten it just as the dialog did: "abcdefghij"
    // has to come out as the stored "abcdefgh".
    EXPECT_EQ(prompt.RunPrompt(), s.PWstr) << c.typed;
  }
}

TEST_F(SettingsDialogTest, CancelAfterEditsOnEveryPageChangesNothing) {
  dir.Write("ZOLT.INI", "[PassWord]\r\nPWstr=pw\r\n[Saver]\r\nMode=0\r\n");
  Start();
  // Saved once first, so that both files exist in the program's own layout. Any later write that
  // changed something then shows as a difference in the bytes.
  window->SaveSettings();
  const std::string ini = dir.Read("ZOLT.INI");
  const std::string dat = dir.Read("ZOLT.DAT");
  const Settings before = window->settings;
  const PhraseLists phrasesBefore = window->CurrentPhraseLists();

  RunDialog([this] {
    TypeLines(dialog->destinationPhrasesText, {"x"}, true);
    ShowPage(1);
    Click(dialog->patternCheck);
    Click(dialog->defaultsButton);
    Click(dialog->sunkenBarRadio);
    ShowPage(2);
    Retype(dialog->passwordField, "other");
    Click(dialog->passwordScrambleCheck);
    ShowPage(3);
    Click(dialog->deleteAfterThreeMonthsRadio);
    ShowPage(4);
    Click(dialog->saverRandomPhraseRadio);
    Retype(dialog->startDelayField, "300");
    ShowPage(5);
    Click(dialog->lcdRadio);
    Click(dialog->mouseMoveDetectCheck);
    Retype(dialog->speedField, "3");
    Click(dialog->cancelButton);
  });
  EXPECT_EQ(dir.Read("ZOLT.INI"), ini);
  EXPECT_EQ(dir.Read("ZOLT.DAT"), dat);
  EXPECT_EQ(window->settings, before);
  EXPECT_EQ(window->CurrentPhraseLists(), phrasesBefore);
  // The idle start was chosen on the saver page, but it takes effect only with OK.
  EXPECT_EQ(desktop.installs, 0);
  EXPECT_TRUE(window->clockTimer->isActive());
}

TEST_F(SettingsDialogTest, ReopensOnTheLastPageWithTheDestinationListInFront) {
  Start();
  window->show();
  RunDialog([this] {
    // The window manager may hand the blocked main window the focus: the timer stays off.
    window->activateWindow();
    // Lets the change of activation be delivered; without the wait the check could run before the
    // window had heard of it.
    QTest::qWait(50);
    EXPECT_FALSE(window->clockTimer->isActive());
    dialog->activateWindow();
    QTest::qWait(50);
    EXPECT_EQ(dialog->pages->currentIndex(), 0);
    ShowMemoTab(2);
    EXPECT_TRUE(dialog->footerPhrasesText->isVisible());
    EXPECT_FALSE(dialog->destinationPhrasesText->isVisible());
    ShowPage(3);
    Click(dialog->cancelButton);
  });
  // The page is remembered after キャンセル too, though no edit is kept.
  EXPECT_EQ(window->SettingsPage, 3);
  RunDialog([this] {
    EXPECT_EQ(dialog->pages->currentIndex(), 3);
    // Only the page is remembered. The list tab was left on 2 and is back on 1, the destinations.
    EXPECT_EQ(dialog->phraseListTabs->currentIndex(), 1);
    ShowPage(0);
    EXPECT_TRUE(dialog->destinationPhrasesText->isVisible());
    EXPECT_FALSE(dialog->footerPhrasesText->isVisible());
    ShowPage(5);
    Click(dialog->okButton);
  });
  EXPECT_EQ(window->SettingsPage, 5);
}

TEST_F(SettingsDialogTest, FailedSaveLeavesTheTimerRunningAndThePageRemembered) {
  Start();
  {
    const test::FileSizeLimit limit(16);  // ZOLT.INI cannot be written
    // RunDialog is not used here because the failed save throws out of the click, which the test
    // has to catch itself.
    WhenActive(dialog.get(), [this] {
      ShowPage(5);
      Click(dialog->okButton);
    });
    EXPECT_THROW(window->onSettingsClicked(), ZoltError);
  }
  EXPECT_FALSE(dir.Exists("ZOLT.INI"));
  // The clock has to be started again on the way out by the exception as well, or it would stand
  // still after a failed save.
  EXPECT_TRUE(window->clockTimer->isActive());
  EXPECT_EQ(window->SettingsPage, 5);
}

TEST_F(SettingsDialogTest, SelectionsFollowShortenedListsAndRadioValuesPastTheEndShowTheLast) {
  // Values of a hand-edited file past the last radio item show as the last one.
  dir.Write("ZOLT.INI",
            "[Orbek]\r\nHeader=0\r\nOrbek=2\r\n[Saver]\r\nMode=7\r\n[Misc]\r\n"
            "BreakMode=-3\r\n");
  Start();
  RunDialog([this] {
    ShowMemoTab(0);
    TypeLines(dialog->headerPhrasesText, {}, true);  // every header deleted
    ShowMemoTab(1);
    TypeLines(dialog->destinationPhrasesText, {"a", "b"}, true);  // the selected third is gone
    Click(dialog->okButton);
  });
  // An empty box has no selection, so its index is -1 and not 0.
  EXPECT_EQ(window->headerBox->count(), 0);
  EXPECT_EQ(window->headerBox->currentIndex(), -1);
  // The file selected index 2; with two lines left the highest index is 1.
  EXPECT_EQ(window->destinationBox->currentIndex(), 1);  // the new last
  EXPECT_EQ(window->footerBox->currentIndex(), 0);
  EXPECT_TRUE(SavedPhrases(dir).Header.empty());
  EXPECT_EQ(window->settings.SaverMode, 2);
  // Below the first item nothing is brought up to 0: the -3 of the file comes out as -1, no
  // choice.
  EXPECT_EQ(window->settings.BreakMode, -1);
}

TEST_F(SettingsDialogTest, SaverPhraseBoxFollowsTheEditedSaverList) {
  dir.Write("ZOLT.INI", "[Saver]\r\nSvStrPtr=1\r\n");
  Start();
  RunDialog([this] {
    ShowMemoTab(3);
    TypeLines(dialog->saverPhrasesText, {"x", "y", "z"}, true);
    ShowPage(4);
    // The box is filled from the memo's text as it stands, before any OK.
    EXPECT_EQ(Items(dialog->saverPhraseBox), (std::vector<std::string>{"x", "y", "z"}));
    // Index 1 from the file still fits a list of three and is kept.
    EXPECT_EQ(dialog->saverPhraseBox->currentIndex(), 1);
    ShowPage(0);
    // The phrase tabs still stand on the saver list, so page 0 shows this memo without another
    // click on a tab.
    TypeLines(dialog->saverPhrasesText, {"only"}, true);
    ShowPage(4);
    EXPECT_EQ(dialog->saverPhraseBox->currentIndex(), 0);  // the last one left
    ShowPage(0);
    TypeLines(dialog->saverPhrasesText, {}, true);
    ShowPage(4);
    EXPECT_EQ(dialog->saverPhraseBox->count(), 0);
    EXPECT_EQ(dialog->saverPhraseBox->currentIndex(), -1);
    Click(dialog->okButton);
  });
  EXPECT_TRUE(window->SaverPhrases.empty());
  // With no phrase left the stored pointer is -1, the index of the empty box.
  EXPECT_EQ(window->settings.SvStrPtr, -1);
  EXPECT_TRUE(SavedPhrases(dir).Saver.empty());
}

TEST_F(SettingsDialogTest, DefaultButtonRestoresTheBarPageOnlyWithSizesByScreenWidth) {
  // Screen width and the bar font size expected for it; the clock font is one smaller, so 640
  // gives 22 and 21, and 1024 gives 28 and 27.
  for (const auto& [width, size] : {std::pair{640, 22}, {1024, 28}}) {
    // Every bar and clock value differs from its default, so each one must be seen to change. The
    // password and the speed belong to other pages and must stay.
    dir.Write("ZOLT.INI",
              "[Bar]\r\nBarColor=255\r\nFontName=Arial\r\nFontSize=12\r\nFontBold=0\r\n"
              "FontItalic=1\r\nFontColor=0\r\nPattern=0\r\nPatternFile=x.bmp\r\nDrawMode=1\r\n"
              "BarStyle=1\r\n[Clock]\r\nClkColor=0\r\nFontName=Arial\r\nDspMode=1\r\n"
              "[PassWord]\r\nPWstr=pw\r\n[Misc]\r\nSpeed=4\r\n");
    screenWidth = width;
    Start();
    const PhraseLists phrases = window->CurrentPhraseLists();
    RunDialog([this] {
      ShowPage(1);
      // The button's caption follows the pattern box: 色 while it is off, 模様 once the defaults have
      // ticked it.
      EXPECT_EQ(dialog->barColorButton->text(), QString::fromUtf8("色"));
      Click(dialog->defaultsButton);
      EXPECT_EQ(dialog->barColorButton->text(), QString::fromUtf8("模様"));
      Click(dialog->okButton);
    });
    const Settings& s = window->settings;
    EXPECT_EQ(s.BarFont, (FontSpec{Sjis("ＭＳ 明朝"), int16_t(size), 0xFF00FF, true, false}));
    EXPECT_EQ(s.ClockFont, (FontSpec{"Century Gothic", int16_t(size - 1), 0xFFFF00, true, false}));
    EXPECT_EQ(s.BarColor, -16);
    EXPECT_EQ(s.ClkColor, 0x800000);
    EXPECT_TRUE(s.Pattern);
    EXPECT_EQ(s.PatternFile, "mrbl_r8.bmp");
    EXPECT_EQ(s.BarStyle, 0);
    EXPECT_EQ(s.DrawMode, 0);
    EXPECT_EQ(s.DspMode, 0);
    EXPECT_EQ(s.PWstr, "pw");
    EXPECT_EQ(s.Speed, 4);
    EXPECT_EQ(window->CurrentPhraseLists(), phrases);
    EXPECT_EQ(Loaded(dir).BarFont.size, size);
  }
}

TEST_F(SettingsDialogTest, BarColourButtonOpensThePatternChooserWhenPatternIsTicked) {
  Start();
  RunDialog([this] {
    ShowPage(1);
    ASSERT_TRUE(dialog->patternCheck->isChecked());
    // Arranged before the click on the colour button, which does not return while the chooser is
    // up.
    WhenReady([] { return ModalOf<PatternChooser>() != nullptr; },
              [this] {
                EXPECT_EQ(chooser->StartDir(), dir.Dir());
                EXPECT_EQ(chooser->FileName(), "mrbl_r8.bmp");
                Click(chooser->cancelButton);
              },
              "the pattern chooser did not come up");
    Click(dialog->barColorButton);
    // The chooser was cancelled, so the file name is the one from before.
    EXPECT_EQ(dialog->DlgPatternFile, "mrbl_r8.bmp");
    Click(dialog->okButton);
  });
  EXPECT_EQ(Loaded(dir).PatternFile, "mrbl_r8.bmp");
}

TEST_F(SettingsDialogTest, ColourDialogOpensAtTheShownColourAndKeepsASystemColourUnlessPicked) {
  dir.Write("ZOLT.INI", "[Bar]\r\nPattern=0\r\n");
  Start();
  // Only prepares the answer; the click on the colour button that follows opens the dialog. It
  // expects the button face colour at opening, so it fits only while the bar still has that
  // setting.
  auto runColourDialog = [this](const QString& typed) {
    WhenReady([] { return ModalOf<QColorDialog>() != nullptr; },
              [typed] {
                QColorDialog* colours = ModalOf<QColorDialog>();
                EXPECT_EQ(colours->currentColor().rgb(),
                          ColorFromSetting(kButtonFaceSetting).rgb());
                if (!typed.isEmpty()) {
                  // The HTML field is the one line edit outside the spin boxes.
                  for (QLineEdit* edit : colours->findChildren<QLineEdit*>()) {
                    // A spin box has a line edit of its own inside it, whose parent is the spin
                    // box; those are passed over.
                    if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) Retype(edit, typed);
                  }
                }
                Click(colours->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
              },
              "the colour dialog did not come up");
  };
  RunDialog([&] {
    ShowPage(1);
    runColourDialog("");
    Click(dialog->barColorButton);
    Click(dialog->okButton);
  });
  // OK without a pick keeps the setting that stands for the system colour. Storing the colour as
  // shown would tie the bar to one fixed value.
  EXPECT_EQ(Loaded(dir).BarColor, -16);
  RunDialog([&] {
    ShowPage(1);
    runColourDialog("#ff0000");
    Click(dialog->barColorButton);
    Click(dialog->okButton);
  });
  // Red is the low byte of a stored colour: #ff0000 becomes 255.
  EXPECT_EQ(Loaded(dir).BarColor, 255);
  EXPECT_EQ(window->previewBarPanel->Color(), QColor(255, 0, 0));  // the preview renewed
}

TEST_F(SettingsDialogTest, SelectedMemoFilesAreDeletedAtOnceAndStayDeletedAfterCancel) {
  // Upper, lower and mixed case, since the list has to find the memo files whichever way their
  // names are written.
  for (const char* name : {"ZT261201.MEM", "zt261202.mem", "ZT261203.Mem", "ZT261204.MEM"}) {
    dir.Write(name, "memo\r\n");
  }
  dir.Write("notes.txt", "x");
  Start();
  window->SettingsPage = 3;
  RunDialog([this] {
    QListWidget* list = dialog->memoFileList;
    ASSERT_EQ(list->count(), 4);
    Click(dialog->deleteFilesButton);  // nothing selected: no menu
    EXPECT_FALSE(dialog->deleteMenu->isVisible());
    // Upper case sorts before lower case here, so the rows are ZT261201.MEM, ZT261203.Mem,
    // ZT261204.MEM and zt261202.mem, and the file to be kept is row 1. The Ctrl key adds each row
    // to the selection.
    for (int row : {0, 2, 3}) {  // all but ZT261203.Mem
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        list->visualItemRect(list->item(row)).center());
    }
    ASSERT_EQ(list->selectedItems().size(), 3);
    Click(dialog->deleteFilesButton);
    ASSERT_TRUE(dialog->deleteMenu->isVisible());
    QTest::keyClick(dialog->deleteMenu, Qt::Key_Y);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "ZT261203.Mem");
    Click(dialog->cancelButton);
  });
  // No ZOLT.INI is there because Cancel saved nothing, while the three memo files stay deleted.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"ZOLT.DAT", "ZT261203.Mem", "notes.txt"}));
}

TEST_F(SettingsDialogTest, HelpButtonAndF1OpenTheContextsOfThePage) {
  std::vector<QString> pages;
  SetHelpOpenerForTest([&](const QUrl& url) {
    pages.push_back(url.fileName());
    return true;
  });
  Start();
  RunDialog([&] {
    // The three arrays go by page number: the help button's topic, the topic for F1 inside the
    // page, and a control of that page to press F1 in.
    const int button[] = {8001, 8002, 8005, 8006, 8007, 8008};
    const int page[] = {4000, 6000, 104, 13000, 1000, 14000};
    QWidget* controls[] = {dialog->destinationPhrasesText, dialog->barFontButton,
                           dialog->passwordField,          dialog->deleteFilesButton,
                           dialog->startDelayField,        dialog->speedField};
    for (int i = 0; i < 6; ++i) {
      ShowPage(i);
      pages.clear();
      Click(dialog->helpButton);
      // F1 on the tab bar belongs to no page and gives topic100 throughout. For page 0 the three
      // steps give topic8001, topic100 and topic4000, in this order.
      dialog->pages->tabBar()->setFocus();
      QTest::keyClick(dialog->pages->tabBar(), Qt::Key_F1);
      controls[i]->setFocus();
      QTest::keyClick(controls[i], Qt::Key_F1);
      EXPECT_EQ(pages,
                (std::vector<QString>{QString("topic%1.html").arg(button[i]), "topic100.html",
                                      QString("topic%1.html").arg(page[i])}))
          << "page " << i;
    }
    Click(dialog->cancelButton);
  });
}

TEST_F(SettingsDialogTest, NumbersTypedIntoTheSpinEditsAreTakenWholeThenBroughtIntoRange) {
  Start();
  RunDialog([this] {
    ShowPage(4);
    Retype(dialog->startDelayField, "700");
    QTest::keyClick(dialog->startDelayField, Qt::Key_Tab);  // the focus leaves: into the range
    EXPECT_EQ(dialog->startDelayField->value(), 600);
    ShowPage(5);
    Retype(dialog->speedField, "15");
    // Enter is OK without the focus leaving the field, so the value must be brought into range on
    // this way too: 15 is stored as 10.
    QTest::keyClick(dialog->speedField, Qt::Key_Return);
  });
  const Settings s = Loaded(dir);
  EXPECT_EQ(s.StartDelay, 600);
  EXPECT_EQ(s.Speed, 10);
}

}  // namespace
}  // namespace zolt
