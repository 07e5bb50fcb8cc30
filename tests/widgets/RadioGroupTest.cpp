// Tab into a radio group lands on its checked button, as into the old radio group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/RadioGroup.h"

namespace zolt {
namespace {

TEST(RadioGroup, TabLandsOnTheCheckedButtonAndFollowsTheCheck) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QLineEdit(&window);
  auto* group = new QGroupBox(&window);
  auto* buttons = new QVBoxLayout(group);
  for (const char* text : {"終了", "アイコン状態", "行先選択画面"})
    buttons->addWidget(new QRadioButton(QString::fromUtf8(text), group));
  auto* after = new QLineEdit(&window);
  layout->addWidget(before);
  layout->addWidget(group);
  layout->addWidget(after);
  SetRadioItemIndex(group, 1);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);

  const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), items[1]);
  QTest::keyClick(items[1], Qt::Key_Space);  // Space on the checked one changes nothing
  EXPECT_EQ(RadioItemIndex(group), 1);
  QTest::keyClick(items[1], Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after);

  // The arrow keys move the check; the tab stop goes with it.
  QTest::keyClick(after, Qt::Key_Backtab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(RadioItemIndex(group), 2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(after, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), items[2]);

  // Set again by the program (the dialog's next filling): the tab stop follows.
  SetRadioItemIndex(group, 0);
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), items[0]);
}

}  // namespace
}  // namespace zolt
