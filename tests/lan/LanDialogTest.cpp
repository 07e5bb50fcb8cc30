#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/file_lock.h"
#include "lan/LanDialog.h"
#include "lan/presence_list.h"
#include "platform/HelpEngine.h"
#include "platform/errors.h"
#include "platform/sjis.h"
#include "remote_change_cases.h"
#include "support/message_recorder.h"
#include "support/program_home.h"
#include "support/temp_dir.h"
#include "support/typing.h"
#include "support/when_shown.h"
#include "widgets/TextFields.h"

namespace zolt {
namespace {

using test::MessageRecorder;
using test::TempDir;
using test::WhenActive;

class LanDialogTest : public ::testing::Test {
 protected:
  LanDialogTest() : dialog_(Services()) {}

  LanDialogServices Services() {
    LanDialogServices services;
    services.settings = [this]() -> Settings& { return settings_; };
    services.destinations = [this] { return destinations_; };
    services.enableAgdButton = [this](bool enabled) { agdEnabled_.push_back(enabled); };
    services.saveSettings = [this] {
      ++saves_;
      if (saveRefused_) throw ZoltError(Sjis("ZOLT.INI に書き込めません"));
    };
    services.askReturnTime = [this](int16_t& hour, int16_t& minute) {
      ++returnTimeAsked_;
      hour = test::kAnsweredHour;
      minute = test::kAnsweredMinute;
      return returnTimeOk_;
    };
    services.beep = [this] { ++beeps_; };
    services.askYesNo = [this](const std::string& text, const std::string& caption) {
      questions_.push_back(caption + "|" + text);
      return answerYes_;
    };
    services.choosePresenceFile = [this](const std::string& startDir) {
      startDirs_.push_back(startDir);
      return chosen_;
    };
    return services;
  }

  // Runs the dialog as the LAN button does, with whileOpen acting on it once it is up.
  void RunDialog(std::function<void()> whileOpen) {
    WhenActive(&dialog_, std::move(whileOpen));
    dialog_.run();
  }

  void ClickTab(int page) {
    QTabBar* bar = dialog_.pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(dialog_.pages->currentIndex(), page);
  }
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    test::TypeInto(edit, text);
  }
  static std::vector<std::string> Items(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(SjisFromQString(box->itemText(i)));
    return items;
  }

  TempDir share_;
  Settings settings_;
  std::vector<std::string> destinations_{Sjis("日付表示"), Sjis("食堂"), Sjis("$ただいま瞑想中")};
  std::vector<bool> agdEnabled_;
  int saves_ = 0;
  bool saveRefused_ = false;
  int returnTimeAsked_ = 0;
  bool returnTimeOk_ = true;
  int beeps_ = 0;
  std::vector<std::string> questions_;
  bool answerYes_ = true;
  std::vector<std::string> startDirs_;
  std::optional<std::string> chosen_;
  MessageRecorder messages_;
  LanDialog dialog_;
};

TEST_F(LanDialogTest, FillsFromTheSettingsAndTheFileAndOkAppliesTheThreeSettings) {
  // Written by another PC under another spelling of the name.
  share_.Write("FollowMe.DAT", "SYS:ROSTER #01\r\nalice:" + Sjis("在席") + "\r\nno colon\r\n");
  settings_.Operate = true;
  settings_.HandleName = "me";
  settings_.FollowMeFile = share_ / "FOLLOWME.DAT";
  QUrl helpShown;
  SetHelpOpenerForTest([&](const QUrl& url) {
    helpShown = url;
    return true;
  });
  RunDialog([&] {
    EXPECT_EQ(dialog_.windowTitle(), QString::fromUtf8("ＬＡＮ対応の設定"));
    EXPECT_EQ(dialog_.pages->currentIndex(), 1);
    // The lists fill when the share's reader answers: on a loaded machine after the dialog is up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog_.presenceLinesBox->count() == 3; }));
    EXPECT_EQ(Items(dialog_.presenceLinesBox),
              (std::vector<std::string>{"SYS:ROSTER #01", "alice:" + Sjis("在席"), "no colon"}));
    EXPECT_EQ(dialog_.presenceLinesBox->currentIndex(), 0);
    EXPECT_EQ(Items(dialog_.targetHandleBox), (std::vector<std::string>{"SYS", "alice"}));
    EXPECT_EQ(dialog_.targetHandleBox->currentIndex(), 0);
    EXPECT_EQ(SjisFromQString(dialog_.remoteDestinationBox->currentText()), Sjis("食堂"));
    EXPECT_EQ(SjisFromQString(dialog_.followMeDirField->text()), share_.Dir());
    EXPECT_EQ(dialog_.handleField->text(), "me");
    QTest::mouseClick(dialog_.helpButton, Qt::LeftButton);

    ClickTab(0);
    QTest::mouseClick(dialog_.lanOperationCheck, Qt::LeftButton);
    // Ten bytes typed: the field takes eight, at whole characters (亜 does not fit).
    Retype(dialog_.handleField, QString::fromUtf8("abcdefg亜b"));
    // A directory without its closing "/".
    Retype(dialog_.followMeDirField, QString::fromStdString(share_.Dir() + "sub"));
    QTest::mouseClick(dialog_.okButton, Qt::LeftButton);
  });
  SetHelpOpenerForTest({});
  EXPECT_TRUE(helpShown.toString().endsWith("topic9000.html"))
      << helpShown.toString().toStdString();
  EXPECT_FALSE(settings_.Operate);
  EXPECT_EQ(settings_.HandleName, "abcdefgb");
  EXPECT_EQ(settings_.FollowMeFile, share_.Dir() + "sub/FOLLOWME.DAT");
  EXPECT_EQ(agdEnabled_, std::vector<bool>{false});
  EXPECT_EQ(saves_, 1);
  EXPECT_TRUE(messages_.shown.empty());
}

// OK saves at once; Cancel saves nothing; a refused save leaves run() for the error box of
// the LAN button's handler, with the settings applied as the settings dialog's OK leaves them.
TEST_F(LanDialogTest, OkSavesTheSettingsAtOnceAndARefusedSaveIsReported) {
  settings_.HandleName = "me";
  RunDialog([&] { QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton); });
  EXPECT_EQ(saves_, 0);
  saveRefused_ = true;
  EXPECT_THROW(RunDialog([&] {
                 ClickTab(0);
                 Retype(dialog_.handleField, "you");
                 QTest::mouseClick(dialog_.okButton, Qt::LeftButton);
               }),
               ZoltError);
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(settings_.HandleName, "you");
}

// The handle field full at its eight bytes, the cursor before it all: what is typed there is
// refused and the handle stays whole with the cursor where it was; after a Delete one byte
// fits again. A character with no code is refused wherever the cursor stands.
TEST_F(LanDialogTest, TypingBeforeAFullHandleKeepsTheHandleAndTheCursor) {
  settings_.HandleName = "abcdefgh";
  RunDialog([&] {
    ClickTab(0);
    QLineEdit* field = dialog_.handleField;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    test::TypeInto(field, QString::fromUtf8("X亜"));
    EXPECT_EQ(field->text(), "abcdefgh");
    EXPECT_EQ(field->cursorPosition(), 0);
    // What was refused is what was typed, not the handle after it.
    EXPECT_EQ(RefusalShown(), QString::fromUtf8("８バイトまでです：「亜」は入りません"));
    QTest::keyClick(field, Qt::Key_Delete);
    test::TypeInto(field, QString::fromUtf8("亜Z"));
    EXPECT_EQ(field->text(), "Zbcdefgh");
    EXPECT_EQ(field->cursorPosition(), 1);
    QTest::keyClick(field, Qt::Key_Backspace);
    QInputMethodEvent commit;  // one character of two UTF-16 units, as the input method sends it
    commit.setCommitString(QString::fromUtf8("🍣"));
    QCoreApplication::sendEvent(field, &commit);
    test::TypeInto(field, "Y");
    EXPECT_EQ(field->text(), "Ybcdefgh");
    EXPECT_EQ(field->cursorPosition(), 1);
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
}

// A directory typed that does not exist: the chooser opens in its nearest existing parent
// (a relative one in the program directory, home when only the root is left) and says so;
// OK with LAN operation on says so and keeps the dialog open.
TEST_F(LanDialogTest, ATypedDirectoryThatDoesNotExistIsToldAtTheChooserAndAtOk) {
  test::ProgramHomeElsewhere where;
  settings_.Operate = true;
  settings_.FollowMeFile = share_ / "FOLLOWME.DAT";
  share_.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string home = SjisPath(QDir::homePath().toStdString()) + "/";
  const std::string gone = share_.Dir() + "gone/deeper/";
  const std::string rootGone = "/zolt-no-such-dir/x";
  auto noDir = [](const std::string& dir) {
    return Sjis("ディレクトリ ") + dir + Sjis(" は存在しません");
  };
  auto chooseIn = [](const std::string& dir) { return "\r" + dir + Sjis(" から選んでください"); };
  bool openAfterBadOk = false;
  RunDialog([&] {
    ClickTab(0);
    for (const std::string& typed : {gone, std::string("nothere/"), rootGone}) {
      Retype(dialog_.followMeDirField, QString::fromStdString(typed));
      QTest::mouseClick(dialog_.followMeDirButton, Qt::LeftButton);
    }
    QTest::mouseClick(dialog_.okButton, Qt::LeftButton);
    openAfterBadOk = dialog_.isVisible();
    EXPECT_TRUE(dialog_.followMeDirField->hasFocus());
    Retype(dialog_.followMeDirField, QString::fromStdString(share_.Dir()));
    QTest::mouseClick(dialog_.followMeDirButton, Qt::LeftButton);
    QTest::mouseClick(dialog_.okButton, Qt::LeftButton);
  });
  EXPECT_TRUE(openAfterBadOk);
  EXPECT_EQ(startDirs_,
            (std::vector<std::string>{share_.Dir(), where.Home().Dir(), home, share_.Dir()}));
  EXPECT_EQ(messages_.shown,
            (std::vector<std::string>{noDir(gone) + chooseIn(share_.Dir()),
                                      noDir("nothere/") + chooseIn(where.Home().Dir()),
                                      noDir(rootGone) + chooseIn(home), noDir(rootGone)}));
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(settings_.FollowMeFile, share_ / "FOLLOWME.DAT");
}

TEST_F(LanDialogTest, FewerThanTwoDestinationsSelectWhatThereIs) {
  for (std::size_t count : {0u, 1u}) {
    destinations_.resize(count);
    RunDialog([&] {
      EXPECT_EQ(dialog_.remoteDestinationBox->currentIndex(), int(count) - 1);
      QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
    });
  }
}

TEST_F(LanDialogTest, ChoosingADirectoryCreatesTheFileWithItsFillerLineThatStaysAfterCancel) {
  settings_.FollowMeFile = "FollowMe.DAT";
  const Settings before = settings_;
  chosen_ = share_ / "FOLLOWME.DAT";
  RunDialog([&] {
    ClickTab(0);
    QTest::mouseClick(dialog_.followMeDirButton, Qt::LeftButton);
    EXPECT_EQ(SjisFromQString(dialog_.followMeDirField->text()), share_.Dir());
    EXPECT_EQ(Items(dialog_.presenceLinesBox), std::vector<std::string>{"SYS:ROSTER #01"});
    EXPECT_EQ(Items(dialog_.targetHandleBox), std::vector<std::string>{"SYS"});
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(
      questions_[0],
      Sjis("ファイル作成問い合わせ|指定されたディレクトリにフォローミーファイルが存在しません\r"
           "新規にフォローミーファイルを作成しますか？"));
  // The empty field names the program directory, where the chooser opens.
  EXPECT_EQ(startDirs_, std::vector<std::string>{ProgramDir()});
  EXPECT_EQ(share_.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\n");
  EXPECT_EQ(settings_, before);
  EXPECT_TRUE(agdEnabled_.empty());
  EXPECT_EQ(beeps_, 0);
}

TEST_F(LanDialogTest, ChoosingAnExistingFileLoadsItAndNoCreatesNothing) {
  share_.Write("a.dat", "x:1\r\ny:2\r\n");
  RunDialog([&] {
    ClickTab(0);
    chosen_ = share_ / "A.DAT";  // found without regard to case
    QTest::mouseClick(dialog_.followMeDirButton, Qt::LeftButton);
    EXPECT_EQ(Items(dialog_.presenceLinesBox), (std::vector<std::string>{"x:1", "y:2"}));
    EXPECT_EQ(Items(dialog_.targetHandleBox), (std::vector<std::string>{"x", "y"}));

    answerYes_ = false;
    chosen_ = share_ / "new/FOLLOWME.DAT";
    QTest::mouseClick(dialog_.followMeDirButton, Qt::LeftButton);
    EXPECT_EQ(SjisFromQString(dialog_.followMeDirField->text()), share_.Dir() + "new/");
    EXPECT_EQ(Items(dialog_.presenceLinesBox), (std::vector<std::string>{"x:1", "y:2"}));

    // Yes, in a directory that does not exist: the file cannot be made.
    answerYes_ = true;
    QTest::mouseClick(dialog_.followMeDirButton, Qt::LeftButton);
    EXPECT_EQ(Items(dialog_.presenceLinesBox), std::vector<std::string>{"SYS:ROSTER #01"});
    QTest::mouseClick(dialog_.okButton, Qt::LeftButton);
  });
  EXPECT_EQ(beeps_, 1);
  // The chooser was opened on "new/", which is not there (LAN operation is off: OK takes it).
  EXPECT_EQ(messages_.shown,
            (std::vector<std::string>{Sjis("ディレクトリ ") + share_.Dir() +
                                          Sjis("new/ は存在しません\r") + share_.Dir() +
                                          Sjis(" から選んでください"),
                                      Sjis("ファイルは作成出来ませんでした")}));
  EXPECT_EQ(share_.Names(), std::vector<std::string>{"a.dat"});
  EXPECT_EQ(settings_.FollowMeFile, share_.Dir() + "new/FOLLOWME.DAT");
}

TEST_F(LanDialogTest, ABareFileNameIsReadAndChangedInTheProgramDirectory) {
  test::ProgramHomeElsewhere where;
  where.Home().Write("FollowMe.DAT", "SYS:ROSTER #01\r\nAB:x\r\n");
  settings_.Operate = true;
  settings_.HandleName = "me";
  settings_.FollowMeFile = "FOLLOWME.DAT";  // stored for an empty directory field
  RunDialog([&] {
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog_.presenceLinesBox->count() == 2; }));
    EXPECT_EQ(Items(dialog_.presenceLinesBox),
              (std::vector<std::string>{"SYS:ROSTER #01", "AB:x"}));
    EXPECT_EQ(dialog_.followMeDirField->text(), "");
    Retype(dialog_.targetHandleBox->lineEdit(), "AB");
    QTest::mouseClick(dialog_.changeDestinationButton, Qt::LeftButton);
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(where.Home().Read("FollowMe.DAT"), "SYS:ROSTER #01\r\nAB:" + Sjis("食堂") + "\r\n");
  EXPECT_TRUE(where.Cwd().Names().empty());
  EXPECT_EQ(settings_.FollowMeFile, "FOLLOWME.DAT");
}

// "行削除" removes the chosen handle's line after a question; "No" leaves the file alone.
TEST_F(LanDialogTest, DeleteRemovesTheChosenHandlesLineAfterAQuestion) {
  const std::string start = "SYS:ROSTER #01\r\nXAB:1\r\nAB:2\r\nme:x\r\n";
  share_.Write("FOLLOWME.DAT", start);
  settings_.Operate = true;
  settings_.HandleName = "me";
  settings_.FollowMeFile = share_ / "FOLLOWME.DAT";
  RunDialog([&] {
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog_.presenceLinesBox->count() == 4; }));
    Retype(dialog_.targetHandleBox->lineEdit(), "AB");
    answerYes_ = false;
    QTest::mouseClick(dialog_.deleteLineButton, Qt::LeftButton);
    EXPECT_EQ(share_.Read("FOLLOWME.DAT"), start);
    answerYes_ = true;
    QTest::mouseClick(dialog_.deleteLineButton, Qt::LeftButton);
    EXPECT_EQ(Items(dialog_.presenceLinesBox),
              (std::vector<std::string>{"SYS:ROSTER #01", "XAB:1", "me:x"}));
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_NE(questions_.back().find("AB"), std::string::npos);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(share_.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nXAB:1\r\nme:x\r\n");
}

TEST_F(LanDialogTest, RemoteChangeChecksTheHandleAndRewritesTheTargetsLine) {
  // Lines of handles that AB is a part of, and one that begins with it.
  const std::string start = "SYS:ROSTER #01\r\nXAB:1\r\nABC:2\r\nme:" + Sjis("在席") + "\r\n";
  share_.Write("FOLLOWME.DAT", start);
  settings_.Operate = true;
  settings_.HandleName = "me";
  settings_.FollowMeFile = share_ / "FOLLOWME.DAT";
  const std::string own = Sjis("あなた（リモート先）のハンドルを指定してください");
  const std::string blank = Sjis("正しい LAN ハンドルを指定してください");
  const std::string failed =
      Sjis("行先は変更できませんでした\rフォローミーＤＩＲを設定し直してください");
  const std::string appended = "AB:" + Sjis("食堂") + "@14:05";
  const std::string replaced = "AB:" + Sjis("$ただいま瞑想中");
  struct Step {
    QString handle;
    bool tickReturnTime;  // returnTimeCheck clicked before the change
    bool returnTimeOk;
    std::string message;  // "" for none
    std::string file;     // after the step
  };
  const std::vector<Step> steps = {
      {"me", false, true, own, start},
      {QString::fromUtf8("　 　"), false, true, blank, start},
      {"AB", true, false, "", start},  // the return-time dialog cancelled
      {"AB", false, true, "", start + appended + "\r\n"},
  };
  RunDialog([&] {
    int expectedBeeps = 0;
    for (const Step& step : steps) {
      messages_.shown.clear();
      returnTimeOk_ = step.returnTimeOk;
      Retype(dialog_.targetHandleBox->lineEdit(), step.handle);
      if (step.tickReturnTime) QTest::mouseClick(dialog_.returnTimeCheck, Qt::LeftButton);
      QTest::mouseClick(dialog_.changeDestinationButton, Qt::LeftButton);
      if (!step.message.empty()) ++expectedBeeps;
      EXPECT_EQ(messages_.shown, step.message.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{step.message})
          << step.handle.toStdString();
      EXPECT_EQ(beeps_, expectedBeeps) << step.handle.toStdString();
      EXPECT_EQ(share_.Read("FOLLOWME.DAT"), step.file) << step.handle.toStdString();
    }
    EXPECT_EQ(returnTimeAsked_, 2);
    EXPECT_EQ(SjisFromQString(dialog_.presenceLinesBox->currentText()), appended);
    EXPECT_EQ(dialog_.presenceLinesBox->currentIndex(), 4);

    // Untick the return time, choose another destination: the line is replaced in place.
    QTest::mouseClick(dialog_.returnTimeCheck, Qt::LeftButton);
    Retype(dialog_.remoteDestinationBox->lineEdit(), QString::fromUtf8("$ただいま瞑想中"));
    QTest::mouseClick(dialog_.changeDestinationButton, Qt::LeftButton);
    EXPECT_EQ(share_.Read("FOLLOWME.DAT"), start + replaced + "\r\n");
    EXPECT_EQ(dialog_.presenceLinesBox->currentIndex(), 4);

    // A directory that does not hold the file: the change cannot be made.
    ClickTab(0);
    Retype(dialog_.followMeDirField, QString::fromStdString(share_.Dir() + "elsewhere"));
    ClickTab(1);
    messages_.shown.clear();
    QTest::mouseClick(dialog_.changeDestinationButton, Qt::LeftButton);
    EXPECT_EQ(messages_.shown, std::vector<std::string>{failed});
    EXPECT_EQ(beeps_, expectedBeeps + 1);

    // The own handle is the one typed on the first page, before OK saves it.
    ClickTab(0);
    Retype(dialog_.handleField, "AB");
    ClickTab(1);
    messages_.shown.clear();
    Retype(dialog_.targetHandleBox->lineEdit(), "AB");
    QTest::mouseClick(dialog_.changeDestinationButton, Qt::LeftButton);
    EXPECT_EQ(messages_.shown, std::vector<std::string>{own});
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
  // The change stays after Cancel; the settings do not change.
  EXPECT_EQ(share_.Read("FOLLOWME.DAT"), start + replaced + "\r\n");
  EXPECT_EQ(settings_.FollowMeFile, share_ / "FOLLOWME.DAT");
}

// The cases that ChangeRemoteDestination runs on its own (remote_change_test.cpp), here
// through the button 行先変更 with the handle and the destination typed in.
TEST_F(LanDialogTest, TheRemoteChangeCasesThroughTheChangeButton) {
  settings_.HandleName = test::kOwnHandle;
  settings_.FollowMeFile = share_ / "FOLLOWME.DAT";
  RunDialog([&] {
    for (const test::RemoteChangeCase& c : test::RemoteChangeCases()) {
      SCOPED_TRACE(c.name);
      std::filesystem::remove(share_ / test::kSharedFileName);
      if (c.fileBefore) share_.Write(test::kSharedFileName, *c.fileBefore);
      messages_.shown.clear();
      beeps_ = 0;
      returnTimeAsked_ = 0;
      returnTimeOk_ = c.returnTimeOk;
      Retype(dialog_.targetHandleBox->lineEdit(), QString::fromStdString(c.handle));
      Retype(dialog_.remoteDestinationBox->lineEdit(), QString::fromStdString(c.destination));
      if (dialog_.returnTimeCheck->isChecked() != c.withReturnTime) {
        QTest::mouseClick(dialog_.returnTimeCheck, Qt::LeftButton);
      }
      ASSERT_EQ(dialog_.returnTimeCheck->isChecked(), c.withReturnTime);
      const std::vector<std::string> linesBefore = Items(dialog_.presenceLinesBox);
      QTest::mouseClick(dialog_.changeDestinationButton, Qt::LeftButton);
      EXPECT_EQ(returnTimeAsked_, c.returnTimeAsked ? 1 : 0);
      EXPECT_EQ(messages_.shown, c.messages);
      EXPECT_EQ(beeps_, int(c.messages.size()));
      if (c.fileAfter) {
        EXPECT_EQ(share_.Names(), std::vector<std::string>{test::kSharedFileName});
        EXPECT_EQ(share_.Read(test::kSharedFileName), *c.fileAfter);
      } else {
        EXPECT_TRUE(share_.Names().empty());
      }
      if (c.lineIndex) {
        // The presence lines show the file as written, at the changed line.
        EXPECT_EQ(Items(dialog_.presenceLinesBox), SplitTextLines(*c.fileAfter));
        EXPECT_EQ(dialog_.presenceLinesBox->currentIndex(), int(*c.lineIndex));
      } else {
        EXPECT_EQ(Items(dialog_.presenceLinesBox), linesBefore);
      }
    }
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
}

// The cases that DeleteRemoteLine runs on its own (remote_change_test.cpp), here through the
// button 行削除 with the handle typed in.
TEST_F(LanDialogTest, TheRemoteDeleteCasesThroughTheDeleteButton) {
  settings_.HandleName = test::kOwnHandle;
  settings_.FollowMeFile = share_ / "FOLLOWME.DAT";
  RunDialog([&] {
    for (const test::RemoteDeleteCase& c : test::RemoteDeleteCases()) {
      SCOPED_TRACE(c.name);
      std::filesystem::remove(share_ / test::kSharedFileName);
      if (c.fileBefore) share_.Write(test::kSharedFileName, *c.fileBefore);
      messages_.shown.clear();
      questions_.clear();
      beeps_ = 0;
      answerYes_ = c.answerYes;
      Retype(dialog_.targetHandleBox->lineEdit(), QString::fromStdString(c.handle));
      const std::vector<std::string> linesBefore = Items(dialog_.presenceLinesBox);
      QTest::mouseClick(dialog_.deleteLineButton, Qt::LeftButton);
      EXPECT_EQ(questions_, c.questions);
      EXPECT_EQ(messages_.shown, c.messages);
      EXPECT_EQ(beeps_, int(c.messages.size()));
      if (c.fileAfter) {
        EXPECT_EQ(share_.Read(test::kSharedFileName), *c.fileAfter);
      } else {
        EXPECT_TRUE(share_.Names().empty());
      }
      if (c.written) {
        // Both lists show the file as it now is.
        const TextLines lines = SplitTextLines(*c.fileAfter);
        EXPECT_EQ(Items(dialog_.presenceLinesBox), lines);
        EXPECT_EQ(Items(dialog_.targetHandleBox), HandlesOf(lines));
      } else {
        EXPECT_EQ(Items(dialog_.presenceLinesBox), linesBefore);
      }
    }
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
}

// Another PC holds the lock for the whole wait: both buttons say so, naming that PC.
TEST_F(LanDialogTest, ALockHeldForTheWholeWaitIsToldByBothButtons) {
  share_.Write("FOLLOWME.DAT", "AB:old\r\n");
  settings_.HandleName = "me";
  settings_.FollowMeFile = share_ / "FOLLOWME.DAT";
  FileLock held(LockPathFor(share_ / "FOLLOWME.DAT"));
  ASSERT_TRUE(held.held());
  RunDialog([&] {
    Retype(dialog_.targetHandleBox->lineEdit(), "AB");
    QTest::mouseClick(dialog_.changeDestinationButton, Qt::LeftButton);
    QTest::mouseClick(dialog_.deleteLineButton, Qt::LeftButton);
    QTest::mouseClick(dialog_.cancelButton, Qt::LeftButton);
  });
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(beeps_, 2);
  for (const std::string& shown : messages_.shown) {
    EXPECT_TRUE(shown.ends_with(Sjis("」がフォローミーファイルを使用中です")))
        << Utf8FromSjis(shown);
  }
  EXPECT_TRUE(messages_.shown[0].starts_with(Sjis("行先は変更できませんでした\rＰＣ「")));
  EXPECT_TRUE(messages_.shown[1].starts_with(Sjis("行は削除できませんでした\rＰＣ「")));
  EXPECT_EQ(share_.Read("FOLLOWME.DAT"), "AB:old\r\n");
}

}  // namespace
}  // namespace zolt
