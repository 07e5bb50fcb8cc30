#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "memo/PasswordPrompt.h"
#include "memo/kept_memo.h"
#include "memo/memo_file.h"
#include "platform/Cursor.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/regional.h"
#include "platform/sjis.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/typing.h"
#include "support/when_shown.h"

namespace zolt {
namespace {

using test::MessageRecorder;
using test::TempDir;
using test::TypeInto;
using test::WhenActive;

std::vector<std::string> SjisLines(std::initializer_list<const char*> utf8) {
  std::vector<std::string> lines;
  for (const char* line : utf8) lines.push_back(Sjis(line));
  return lines;
}

class PasswordPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegionalSettings regional;
    regional.iTime = 1;
    regional.sShortDate = "yy/MM/dd";
    SetRegionalForTest(regional);
    now_.year = 1996, now_.month = 5, now_.day = 23;
    SetClockForTest([this] { return now_; });
  }
  void TearDown() override {
    SetClockForTest({});
    ReloadRegional();
  }
  void At(int hour, int minute, int second) {
    now_.hour = hour, now_.minute = minute, now_.second = second;
  }
  // One prompt as the bar runs it: the three lines, then the dialog until it closes.
  std::string Prompt(int interruptCount, std::function<void()> whileOpen) {
    dlg_.PreparePrompt(interruptCount);
    WhenActive(&dlg_, std::move(whileOpen));
    return dlg_.RunPrompt();
  }
  void TypePasswordAndEnter(const char* text) {
    QTest::keyClicks(dlg_.passwordField, text);
    QTest::keyClick(dlg_.passwordField, Qt::Key_Return);
  }

  PasswordPrompt dlg_;
  LocalDateTime now_;
  MessageRecorder messages_;
};

TEST_F(PasswordPromptTest, DesignValues) {
  EXPECT_EQ(dlg_.windowTitle(), QString::fromUtf8("パスワード＆メモ"));
  const Qt::WindowFlags flags = dlg_.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  EXPECT_EQ(dlg_.minimumSize(), QSize(306, 94));
  EXPECT_EQ(dlg_.maximumSize(), QSize(306, 94));

  const std::pair<QWidget*, QRect> places[] = {
      {dlg_.passwordField, {8, 27, 285, 20}}, {dlg_.okButton, {7, 59, 72, 27}},
      {dlg_.cancelButton, {111, 59, 72, 27}}, {dlg_.memoButton, {215, 59, 72, 26}},
      {dlg_.memoText, {7, 104, 293, 189}},
  };
  for (const auto& [widget, rect] : places) EXPECT_EQ(widget->geometry(), rect) << "widget";
  EXPECT_EQ(dlg_.passwordLabel->pos(), QPoint(8, 8));
  EXPECT_EQ(dlg_.passwordLabel->text(), "Enter password:");
  EXPECT_EQ(dlg_.memoButton->text(), "MEMO");
  EXPECT_EQ(dlg_.cancelButton->text(), QString::fromUtf8("キャンセル"));
  EXPECT_EQ(dlg_.passwordField->maxLength(), 8);
  EXPECT_EQ(dlg_.passwordField->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(dlg_.okButton->isDefault());
  EXPECT_EQ(dlg_.memoText->font().pixelSize(), 15);
  EXPECT_TRUE(dlg_.memoText->font().bold());
  EXPECT_EQ(dlg_.memoText->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(dlg_.memoText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Two wrong prompts (a wrong word, then Esc) and the right one: one block, groups 1 to 3,
// the visitor's lines in the first group, byte for byte as the fixture.
TEST_F(PasswordPromptTest, WrongThenRightPasswordWritesOneBlock) {
  TempDir dir;
  At(9, 0, 0);
  dlg_.AddStartLine();

  At(12, 1, 0);
  int countWhileOpen = -1;
  bool focusInPassword = false, pointerOnOk = false;
  std::string entered = Prompt(1, [&] {
    countWhileOpen = CursorDisplayCount();
    focusInPassword = QApplication::focusWidget() == dlg_.passwordField;
    pointerOnOk = dlg_.okButton->rect().contains(dlg_.okButton->mapFromGlobal(GetCursorPos()));
    QTest::mouseClick(dlg_.memoButton, Qt::LeftButton);
    TypeInto(dlg_.memoText, QString::fromUtf8("山田です。\nまた来ます。"));
    QTest::mouseClick(dlg_.passwordField, Qt::LeftButton);
    TypePasswordAndEnter("abd");
  });
  EXPECT_EQ(entered, "abd");
  EXPECT_FALSE(PasswordMatches(entered, "abc"));
  EXPECT_GE(countWhileOpen, 0);
  EXPECT_LT(CursorDisplayCount(), 0);
  EXPECT_TRUE(focusInPassword);
  EXPECT_TRUE(pointerOnOk);

  At(12, 5, 30);
  entered = Prompt(2, [&] {
    QTest::keyClicks(dlg_.passwordField, "abc");
    QTest::keyClick(dlg_.passwordField, Qt::Key_Escape);
  });
  EXPECT_EQ(entered, "");

  At(17, 45, 9);
  entered = Prompt(3, [&] { TypePasswordAndEnter("abc"); });
  ASSERT_TRUE(PasswordMatches(entered, "abc"));
  At(17, 45, 10);
  ASSERT_TRUE(dlg_.CompleteWithRightPassword(dir.Dir()));

  std::string written, expected;
  ASSERT_TRUE(ReadWholeFile(dir / "ZT960523.MEM", written));
  ASSERT_TRUE(ReadWholeFile(ZOLT_SOURCE_DIR "/tests/fixtures/memo/ZT960523.MEM", expected));
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(dlg_.MemoLines().empty());
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PasswordPromptTest, WaysOfClosingThePrompt) {
  struct Case {
    const char* name;
    std::function<void(PasswordPrompt&)> close;
    std::string expected;
  };
  const Case cases[] = {
      {"Enter", [](PasswordPrompt& d) { QTest::keyClick(d.passwordField, Qt::Key_Return); }, "pw"},
      {"OK", [](PasswordPrompt& d) { d.okButton->click(); }, "pw"},
      {"Cancel", [](PasswordPrompt& d) { d.cancelButton->click(); }, ""},
      {"Esc", [](PasswordPrompt& d) { QTest::keyClick(d.passwordField, Qt::Key_Escape); }, ""},
  };
  for (const Case& c : cases) {
    const std::string entered = Prompt(1, [&] {
      QTest::keyClicks(dlg_.passwordField, "pw");
      c.close(dlg_);
    });
    EXPECT_EQ(entered, c.expected) << c.name;
    // With an empty absence password every way out ends the absence.
    EXPECT_EQ(PasswordMatches(entered, ""), c.expected.empty()) << c.name;
    EXPECT_LT(CursorDisplayCount(), 0) << c.name;
  }
  // Each prompt starts with an empty field, and the field holds at most 8 characters.
  const std::string entered = Prompt(2, [&] { TypePasswordAndEnter("123456789"); });
  EXPECT_EQ(entered, "12345678");
}

// The limit counts the Shift-JIS bytes the password is compared in: a kanji takes two, a
// half-width katakana one. What does not fit is cut at a whole character; typing in the
// middle cuts the typed text, not the text after the cursor.
TEST_F(PasswordPromptTest, FieldHoldsAtMostEightShiftJisBytes) {
  struct Case {
    const char* before;  // typed first, then the cursor goes to the start
    const char* typed;
    const char* field;
  } cases[] = {
      {"", "1234567あ", "1234567"},  {"", "あいうえお", "あいうえ"}, {"", "ｱｲｳｴｵｶｷｸｹ", "ｱｲｳｴｵｶｷｸ"},
      {"", "漢字1234", "漢字1234"},  {"123456", "あい", "あ123456"}, {"1234567", "8", "81234567"},
      {"12345678", "9", "12345678"},
  };
  // Key presses that carry the character (QTest::keyClicks knows ASCII keys only).
  const auto type = [&](const char* utf8) {
    for (const QChar ch : QString::fromUtf8(utf8))
      QTest::sendKeyEvent(QTest::Click, dlg_.passwordField, Qt::Key_unknown, QString(ch), {});
  };
  for (const Case& c : cases) {
    dlg_.passwordField->clear();
    type(c.before);
    QTest::keyClick(dlg_.passwordField, Qt::Key_Home);
    type(c.typed);
    EXPECT_EQ(dlg_.passwordField->text().toStdString(), c.field) << c.before << " + " << c.typed;
  }
}

// Keys only, shown as "*": text an input method commits there (a composition of the memo
// finished late) is not taken.
TEST_F(PasswordPromptTest, PasswordShowsStarsAndTakesNoInputMethodText) {
  dlg_.passwordField->setFocus();
  QTest::keyClicks(dlg_.passwordField, "ab");
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("かくにん"));
  QCoreApplication::sendEvent(dlg_.passwordField, &commit);
  QTest::keyClicks(dlg_.passwordField, "c");
  EXPECT_EQ(dlg_.passwordField->text(), "abc");
  EXPECT_EQ(dlg_.passwordField->displayText(), "***");
}

// The button icons are put on when the prompt first comes up, not at program start.
TEST_F(PasswordPromptTest, ButtonsHaveTheirIconsWhenShown) {
  bool okIcon = false;
  bool cancelIcon = false;
  QRect cancel;
  QSize cancelNeeds;
  Prompt(1, [&] {
    okIcon = !dlg_.okButton->icon().isNull();
    cancelIcon = !dlg_.cancelButton->icon().isNull();
    cancel = dlg_.cancelButton->geometry();
    cancelNeeds = dlg_.cancelButton->sizeHint();
    dlg_.cancelButton->click();
  });
  EXPECT_TRUE(okIcon);
  EXPECT_TRUE(cancelIcon);
  // "キャンセル" with its icon is not cut: the button keeps its designed centre and stays clear
  // of OK and MEMO.
  EXPECT_GE(cancel.width(), cancelNeeds.width());
  EXPECT_LE(std::abs(cancel.center().x() - QRect(111, 59, 72, 27).center().x()), 1);
  EXPECT_GT(cancel.left(), dlg_.okButton->geometry().right() + 4);
  EXPECT_LT(cancel.right(), dlg_.memoButton->geometry().left() - 4);
}

// A memo file that cannot be written: the error box, every line kept, and the next right
// password writes them all.
TEST_F(PasswordPromptTest, FailedWriteKeepsEveryLine) {
  TempDir dir;
  ASSERT_TRUE(CreateDirectoryAt(dir / "ZT960523.MEM"));
  At(9, 0, 0);
  dlg_.AddStartLine();
  dlg_.PreparePrompt(1);
  TypeInto(dlg_.memoText, QString::fromUtf8("伝言"));
  At(10, 0, 0);
  EXPECT_FALSE(dlg_.CompleteWithRightPassword(dir.Dir()));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].find(dir / "ZT960523.MEM"), std::string::npos);

  const std::vector<std::string> kept =
      SjisLines({"開始時刻 9:00:00", "================", "9:00:00 メッセージ 1", ">", "伝言",
                 "終了時刻 10:00:00", " "});
  EXPECT_EQ(dlg_.MemoLines(), kept);

  ASSERT_TRUE(std::filesystem::remove(dir / "ZT960523.MEM"));
  At(11, 0, 0);
  ASSERT_TRUE(dlg_.CompleteWithRightPassword(dir.Dir()));
  TextLines written;
  ASSERT_TRUE(ReadTextFile(dir / "ZT960523.MEM", written));
  std::vector<std::string> all = kept;
  for (auto& line : SjisLines({"終了時刻 11:00:00", " "})) all.push_back(line);
  EXPECT_EQ(written, all);
  EXPECT_TRUE(dlg_.MemoLines().empty());
}

// The program ends after a failed write: the memo goes to ZTKEPT.MEM beside the memo files,
// which the next start tells of; a memo written to its day's file leaves nothing to keep.
TEST_F(PasswordPromptTest, AnUnwrittenMemoIsKeptAtTheEnd) {
  TempDir dir;
  std::string errorText;
  At(9, 0, 0);
  dlg_.AddStartLine();
  dlg_.PreparePrompt(1);
  At(9, 30, 0);
  ASSERT_TRUE(dlg_.CompleteWithRightPassword(dir.Dir()));
  EXPECT_TRUE(dlg_.KeepUnwrittenMemo(dir.Dir(), errorText));
  EXPECT_FALSE(dir.Exists("ZTKEPT.MEM"));
  EXPECT_EQ(KeptMemoNotice(dir.Dir()), std::nullopt);

  ASSERT_TRUE(std::filesystem::remove(dir / "ZT960523.MEM"));
  ASSERT_TRUE(CreateDirectoryAt(dir / "ZT960523.MEM"));
  dlg_.AddStartLine();
  dlg_.PreparePrompt(1);
  TypeInto(dlg_.memoText, QString::fromUtf8("伝言"));
  At(10, 0, 0);
  EXPECT_FALSE(dlg_.CompleteWithRightPassword(dir.Dir()));
  const std::vector<std::string> memo = dlg_.MemoLines();
  ASSERT_FALSE(memo.empty());
  EXPECT_TRUE(dlg_.KeepUnwrittenMemo(dir.Dir(), errorText)) << errorText;
  TextLines kept;
  ASSERT_TRUE(ReadTextFile(dir / "ZTKEPT.MEM", kept));
  EXPECT_EQ(kept, memo);
  EXPECT_TRUE(dlg_.MemoLines().empty());
  EXPECT_TRUE(dlg_.KeepUnwrittenMemo(dir.Dir(), errorText));  // kept once
  ASSERT_TRUE(ReadTextFile(dir / "ZTKEPT.MEM", kept));
  EXPECT_EQ(kept, memo);
  const std::optional<std::string> notice = KeptMemoNotice(dir.Dir());
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find(dir / "ZTKEPT.MEM"), std::string::npos);

  // Where the kept file cannot be written either, the end says so.
  dlg_.PreparePrompt(2);
  EXPECT_FALSE(dlg_.CompleteWithRightPassword(dir.Dir()));
  ASSERT_TRUE(std::filesystem::remove(dir / "ZTKEPT.MEM"));
  ASSERT_TRUE(CreateDirectoryAt(dir / "ZTKEPT.MEM"));
  EXPECT_FALSE(dlg_.KeepUnwrittenMemo(dir.Dir(), errorText));
  EXPECT_NE(errorText.find(dir / "ZTKEPT.MEM"), std::string::npos);
  EXPECT_EQ(KeptMemoNotice(dir.Dir()), std::nullopt);  // no memo file there
}

// A memo typed at the prompt that no right password has written yet is kept at the end as
// well; the program's own lines alone are no memo to keep.
TEST_F(PasswordPromptTest, AMemoTypedButNotYetWrittenIsKeptAtTheEnd) {
  TempDir dir;
  std::string errorText;
  At(9, 0, 0);
  dlg_.AddStartLine();
  dlg_.PreparePrompt(1);
  EXPECT_TRUE(dlg_.KeepUnwrittenMemo(dir.Dir(), errorText));
  EXPECT_FALSE(dir.Exists("ZTKEPT.MEM"));

  TypeInto(dlg_.memoText, QString::fromUtf8("また来ます"));
  const std::vector<std::string> memo = dlg_.MemoLines();
  EXPECT_TRUE(dlg_.KeepUnwrittenMemo(dir.Dir(), errorText)) << errorText;
  TextLines kept;
  ASSERT_TRUE(ReadTextFile(dir / "ZTKEPT.MEM", kept));
  EXPECT_EQ(kept, memo);
  EXPECT_EQ(kept.back(), Sjis("また来ます"));
  EXPECT_TRUE(dlg_.KeepUnwrittenMemo(dir.Dir(), errorText));  // kept once
  ASSERT_TRUE(ReadTextFile(dir / "ZTKEPT.MEM", kept));
  EXPECT_EQ(kept, memo);
}

TEST_F(PasswordPromptTest, MemoButtonUncoversTheMemoForGood) {
  EXPECT_GT(dlg_.memoText->y(), dlg_.height());
  bool openAfterEnterInMemo = false;
  Prompt(1, [&] {
    QTest::mouseClick(dlg_.memoButton, Qt::LeftButton);
    // Enter in the memo starts a new line; it does not press the default button.
    TypeInto(dlg_.memoText, "hi\nthere");
    openAfterEnterInMemo = dlg_.isVisible();
    dlg_.okButton->click();
  });
  EXPECT_TRUE(openAfterEnterInMemo);
  const std::vector<std::string> lines = dlg_.MemoLines();
  ASSERT_GE(lines.size(), 3u);
  // ">" stands alone; the typed lines follow it.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{">", "hi", "there"}));
  EXPECT_EQ(dlg_.size(), QSize(306, 309));
  EXPECT_FALSE(dlg_.memoButton->isEnabled());
  QSize sizeAtNextPrompt;
  Prompt(2, [&] {
    sizeAtNextPrompt = dlg_.size();
    dlg_.okButton->click();
  });
  EXPECT_EQ(sizeAtNextPrompt, QSize(306, 309));
  EXPECT_FALSE(dlg_.memoButton->isEnabled());
}

// A message ended with Enter: the next line the program adds takes the empty line the Enter
// left, as the old memo did; no empty line gets between.
TEST_F(PasswordPromptTest, MessageEndedWithEnterGetsNoEmptyLineAfterIt) {
  At(9, 0, 0);
  Prompt(1, [&] {
    QTest::mouseClick(dlg_.memoButton, Qt::LeftButton);
    TypeInto(dlg_.memoText, "hello\n");
    dlg_.okButton->click();
  });
  dlg_.PreparePrompt(2);
  EXPECT_EQ(dlg_.MemoLines(), SjisLines({"================", "9:00:00 メッセージ 1", ">", "hello",
                                         "================", "9:00:00 メッセージ 2", ">"}));
}

// A typed line wider than the memo comes back as the lines the memo displays, the same
// before the dialog was ever shown and after.
TEST_F(PasswordPromptTest, WrappedLinesAsDisplayed) {
  const QString typed = QString::fromUtf8(
      "Thank you for the lovely tea, I will come back tomorrow morning "
      "お茶をありがとうございました。明日の朝また伺いますのでよろしくお願いします。");
  dlg_.memoText->setPlainText(typed);
  const std::vector<std::string> before = dlg_.MemoLines();
  ASSERT_GT(before.size(), 2u);

  std::vector<std::string> shown;
  Prompt(1, [&] {
    dlg_.memoButton->click();
    dlg_.memoText->setPlainText(typed);
    shown = dlg_.MemoLines();
    dlg_.okButton->click();
  });
  EXPECT_EQ(shown, before);

  std::string joined;
  const QFontMetrics metrics(dlg_.memoText->font());
  const int width = dlg_.memoText->viewport()->width();
  for (const std::string& line : before) {
    joined += line;
    EXPECT_LE(metrics.horizontalAdvance(QStringFromSjis(line).trimmed()), width) << line;
  }
  EXPECT_EQ(joined, SjisFromQString(typed));
}

}  // namespace
}  // namespace zolt
