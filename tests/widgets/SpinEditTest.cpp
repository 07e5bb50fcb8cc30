// A spin edit takes a number typed whole, key by key, and brings it into its range once it
// is confirmed: with Enter, or when the focus leaves it.
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "widgets/SpinEdit.h"

namespace zolt {
namespace {

TEST(SpinEdit, ATypedNumberIsTakenWholeThenBroughtIntoRange) {
  struct Case {
    int min, max;
    const char* typed;
    Qt::Key confirm;
    int value;
  } cases[] = {
      {30, 600, "700", Qt::Key_Return, 600}, {30, 600, "9999", Qt::Key_Return, 600},
      {30, 600, "9999", Qt::Key_Tab, 600},   {30, 600, "5", Qt::Key_Return, 30},
      {30, 600, "450", Qt::Key_Tab, 450},    {1, 10, "15", Qt::Key_Return, 10},
      {-1, 24, "30", Qt::Key_Return, 24},    {-1, 60, "-5", Qt::Key_Return, -1},
      {30, 600, "abc", Qt::Key_Return, 30},  // refused keys: the field was emptied
  };
  for (const Case& c : cases) {
    QWidget window;
    auto* spin = new SpinEdit(&window);
    auto* next = new QLineEdit(&window);
    next->move(0, 40);
    spin->setRange(c.min, c.max);
    spin->setValue(c.min + 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, c.typed);
    if (std::string(c.typed) != "abc") {
      EXPECT_EQ(spin->text(), c.typed) << "every digit is kept while typing";
    }
    QTest::keyClick(spin, c.confirm);
    EXPECT_EQ(spin->value(), c.value) << c.typed;
    EXPECT_EQ(spin->text(), QString::number(c.value)) << c.typed;
  }
}

// What an input method in kana mode gives: full-width digits, typed as keys or committed
// after a composition, count as the digits they are.
TEST(SpinEdit, FullWidthDigitsTypedOrCommittedAreTheirNumber) {
  QWidget window;
  auto* spin = new SpinEdit(&window);
  spin->setRange(30, 600);
  spin->setValue(30);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  for (QChar digit : QString::fromUtf8("１２０"))  // keys whose text is the full-width digit
    QTest::sendKeyEvent(QTest::Click, spin, Qt::Key_unknown, QString(digit), Qt::NoModifier);
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(spin->value(), 120);
  EXPECT_EQ(spin->cleanText(), "120");
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QInputMethodEvent preedit(QString::fromUtf8("４５"), {});
  QCoreApplication::sendEvent(spin, &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("４５０"));
  QCoreApplication::sendEvent(spin, &commit);
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(spin->value(), 450);
}

}  // namespace
}  // namespace zolt
