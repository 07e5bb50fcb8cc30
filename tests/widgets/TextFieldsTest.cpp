// The text-field rules on the offscreen platform, with keys from QTest and the input method's
// events sent to the widget as Qt's ibus and fcitx5 support send them (what those send on a
// real desktop is tried by scripts/test-ime.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/sjis.h"
#include "widgets/TextFields.h"

namespace zolt {
namespace {

void Commit(QWidget* field, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(field, &commit);
}

void Preedit(QWidget* field, const QString& text) {
  QInputMethodEvent preedit(text, {});
  QCoreApplication::sendEvent(field, &preedit);
}

// One key whose text is the whole character, as a keyboard layout (or xdotool) gives it.
void Key(QWidget* field, const QString& character) {
  QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, character, Qt::NoModifier);
}

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

class TextFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(handle), static_cast<QWidget*>(box),
                       static_cast<QWidget*>(memo), static_cast<QWidget*>(password)})
      layout->addWidget(w);
    box->setEditable(true);
    MakeSjisField(*handle, 8);
    MakeSjisField(*box, 255);
    MakeSjisField(*memo);
    MakePasswordField(*password, 8);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  static QString TextOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->currentText();
    return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
  }

  QWidget window;
  QLineEdit* handle = new QLineEdit;
  QComboBox* box = new QComboBox;
  QPlainTextEdit* memo = new QPlainTextEdit;
  QLineEdit* password = new QLineEdit;
};

TEST_F(TextFieldsTest, CharacterWithNoShiftJisCodeIsRefusedWithItsNameAndTheRestGoesIn) {
  enum Way { Keys, InputMethod, Paste };
  const struct {
    QWidget* field;
    Way way;
    const char* refused;
    const char* code;
  } cases[] = {
      {handle, Keys, "🍣", "1F363"},     {handle, InputMethod, "𠮷", "20BB7"},
      {handle, Paste, "🍣", "1F363"},    {box, Keys, "𠮷", "20BB7"},
      {box, InputMethod, "🍣", "1F363"}, {box, Paste, "𠮷", "20BB7"},
      {memo, Keys, "🍣", "1F363"},       {memo, InputMethod, "𠮷", "20BB7"},
      {memo, Paste, "🍣", "1F363"},      {password, Keys, "𠮷", "20BB7"},
      {password, Paste, "é", "00E9"},
  };  // each case refuses another character than the one before, whose notice may still show
  for (const auto& c : cases) {
    const std::string label = c.field->metaObject()->className() + std::to_string(c.way);
    c.field->setFocus();
    QTest::keyClick(c.field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(c.field, Qt::Key_Delete);
    const QString refused = U(c.refused);
    switch (c.way) {
      case Keys:
        QTest::keyClicks(c.field, "ab");
        Key(c.field, refused);
        QTest::keyClicks(c.field, "c");
        break;
      case InputMethod:
        QTest::keyClicks(c.field, "ab");
        Commit(c.field, refused + QStringLiteral("c"));
        break;
      case Paste:
        QApplication::clipboard()->setText(QStringLiteral("ab") + refused + QStringLiteral("c"));
        QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    EXPECT_EQ(TextOf(c.field), "abc") << label;
    // A masked field never names what was typed into it.
    EXPECT_EQ(RefusalShown(), c.field == password ? U("使えない文字です")
                                                  : U("「") + refused + U("」(U+") + U(c.code) +
                                                        U(")は使えない文字です"))
        << label;
  }
}

TEST_F(TextFieldsTest, NoticeStaysInItsWindowAndAClickOnWhatItCoversReachesIt) {
  // A button under the last field, and the field at the window's bottom edge: the notice
  // goes above it rather than out of the window.
  auto* under = new QPushButton(QStringLiteral("under"), &window);
  int clicks = 0;
  QObject::connect(under, &QPushButton::clicked, [&clicks] { ++clicks; });
  under->setGeometry(0, handle->geometry().bottom() + 1, window.width(), 30);
  under->show();
  for (QWidget* field : {static_cast<QWidget*>(handle), static_cast<QWidget*>(password)}) {
    field->setFocus();
    Key(field, U("🍣"));
    auto* notice = window.findChild<QLabel*>(QStringLiteral("RefusalNotice"));
    ASSERT_TRUE(notice && notice->isVisible());
    EXPECT_TRUE(window.rect().contains(notice->geometry())) << notice->geometry().y();
  }
  handle->setFocus();
  Key(handle, U("🍣"));
  auto* notice = window.findChild<QLabel*>(QStringLiteral("RefusalNotice"));
  ASSERT_TRUE(notice && notice->geometry().intersects(under->geometry()));
  const QPoint covered = notice->geometry().intersected(under->geometry()).center();
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, covered);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(notice->isVisible()) << "a press puts the notice away";
}

TEST_F(TextFieldsTest, ANoticeStaysAFewSecondsFromItsOwnShowingAndANewOneTakesItsPlace) {
  QCursor::setPos(window.mapToGlobal(QPoint(window.width() - 1, window.height() - 1)));
  handle->setFocus();
  Key(handle, U("🍣"));
  QTest::qWait(1500);
  ASSERT_EQ(RefusalShown(), U("「🍣」(U+1F363)は使えない文字です")) << "read at leisure";
  Key(handle, U("𠮷"));
  // One notice at a time: the second replaces the first, and the first one's end does not
  // take the second away.
  EXPECT_EQ(window.findChildren<QLabel*>(QStringLiteral("RefusalNotice")).size(), 1);
  QTest::qWait(2000);
  EXPECT_EQ(RefusalShown(), U("「𠮷」(U+20BB7)は使えない文字です"));
  EXPECT_TRUE(QTest::qWaitFor([] { return RefusalShown().isEmpty(); }, 3000))
      << "gone a few seconds after it came";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.findChildren<QLabel*>(QStringLiteral("RefusalNotice")).isEmpty());
}

TEST_F(TextFieldsTest, ShiftJisTextGoesInWithNoWordAndAFullFieldCutsAtAWholeCharacter) {
  handle->setFocus();
  QTest::keyClicks(handle, "a");
  for (const char* word : {"田中", "一郎"}) {
    Preedit(handle, U(word));
    Commit(handle, U(word));
  }
  // "a田中一郎" is 9 bytes: 郎 does not fit, and half of it is not kept.
  EXPECT_EQ(SjisFromQString(handle->text()), Sjis("a田中一"));
  EXPECT_EQ(RefusalShown(), U("８バイトまでです：「郎」は入りません"));
  // A character that fits still goes in at the end, a longer paste is cut the same way.
  QTest::keyClicks(handle, "b");
  EXPECT_EQ(SjisFromQString(handle->text()), Sjis("a田中一b"));
  QTest::keyClick(handle, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(U("髙島屋の田中"));
  QTest::keyClick(handle, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(SjisFromQString(handle->text()), Sjis("髙島屋の"));
  EXPECT_EQ(RefusalShown(), U("８バイトまでです：「田中」は入りません"));
  // Of a long cut its beginning is said.
  QTest::keyClick(handle, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(U("あいうえおかきくけこさしすせそたちつ"));
  QTest::keyClick(handle, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(SjisFromQString(handle->text()), Sjis("あいうえ"));
  EXPECT_EQ(RefusalShown(), U("８バイトまでです：「おかきくけこさしすせそた…」は入りません"));
  // Of a password only the limit is said.
  password->setFocus();
  QTest::keyClicks(password, "abcdefg");
  Key(password, U("あ"));  // a ninth byte
  EXPECT_EQ(password->text(), "abcdefg");
  EXPECT_EQ(RefusalShown(), U("８バイトまでです"));
}

TEST_F(TextFieldsTest, PasswordTakesKeysOnlyAndShowsStars) {
  password->setFocus();
  QTest::keyClicks(password, "ab");
  Commit(password, U("ひみ"));
  Preedit(password, U("つ"));
  QTest::keyClicks(password, "c");
  EXPECT_EQ(password->text(), "abc");
  EXPECT_EQ(password->displayText(), "***");
  EXPECT_FALSE(password->testAttribute(Qt::WA_InputMethodEnabled));
  QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
  QCoreApplication::sendEvent(password, &query);
  EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
  EXPECT_TRUE(Qt::InputMethodHints(query.value(Qt::ImHints).toInt()) & Qt::ImhHiddenText);
  // Keys beyond the 8 bytes are not taken.
  QTest::keyClicks(password, "defghij");
  EXPECT_EQ(password->text(), "abcdefgh");
}

TEST_F(TextFieldsTest, CompositionLeftWhenTheFocusMovesIsFinishedInItsFieldNeverInThePassword) {
  for (QWidget* field : {static_cast<QWidget*>(memo), static_cast<QWidget*>(box)}) {
    const std::string label = field->metaObject()->className();
    password->clear();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    Preedit(field, U("ひみ"));
    Preedit(field, U("ひみつ"));
    QTest::mouseClick(password, Qt::LeftButton);
    ASSERT_TRUE(password->hasFocus()) << label;
    EXPECT_EQ(TextOf(field), U("ひみつ")) << label;
    // The input method commits the composition late, into the field that has the focus now
    // (ibus does on its focus-out), and the owner types the password.
    Commit(password, U("ひみつ"));
    QTest::keyClicks(password, "abc");
    EXPECT_EQ(password->text(), "abc") << label;
    // Nor does a late commit of it go into another field.
    handle->clear();
    handle->setFocus();
    Commit(handle, U("ひみつ"));
    EXPECT_EQ(handle->text(), "") << label;
    EXPECT_EQ(TextOf(field), U("ひみつ")) << label;
  }
}

TEST_F(TextFieldsTest, CancelledCompositionIsNotCommittedLaterAndTheNextOneIs) {
  memo->setFocus();
  QTest::keyClicks(memo, "> ");
  Preedit(memo, U("かくに"));
  Preedit(memo, U("かくにｎ"));
  Preedit(memo, QString());  // Esc: the composition vanishes
  // Qt's ibus support keeps the cancelled text and commits it at the next focus change.
  Commit(memo, U("かくにｎ"));
  EXPECT_EQ(memo->toPlainText(), "> ");
  // What the user types next goes in: a direct commit, then a converted word.
  Commit(memo, U("　"));
  Preedit(memo, U("かくにん"));
  Preedit(memo, U("確認"));
  Commit(memo, U("確認"));
  Commit(memo, U("確認"));  // the same word committed directly again (a symbol, say)
  EXPECT_EQ(memo->toPlainText(), U("> 　確認確認"));
}

}  // namespace
}  // namespace zolt
