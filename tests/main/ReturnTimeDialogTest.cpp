/*
 * Runs the return-time dialog against a clock pinned at 14:07 and checks what it hands back and
 * how its two fields turn over at their ends. The dialog is a fixture member, so it is built
 * before SetUp pins the clock; the expected 14:07 can only come from a reading taken when the
 * dialog is asked.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "main/ReturnTimeDialog.h"
#include "platform/clock.h"

namespace zolt {
namespace {

class ReturnTimeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClockForTest([] {
      LocalDateTime t;
      t.hour = 14;
      t.minute = 7;
      return t;
    });
  }
  void TearDown() override { SetClockForTest({}); }
  ReturnTimeDialog dialog;
};

TEST_F(ReturnTimeDialogTest, OpensAtTheCurrentTimeAndWritesTheFieldsOnOkAndCancel) {
  // One dialog serves both rounds. The first leaves the minute at 8, so seeing 7 in the second
  // shows that the fields are refilled at each opening.
  for (QPushButton* button : {dialog.okButton, dialog.cancelButton}) {
    int16_t hour = -5;
    int16_t minute = -5;
    int16_t seenHour = 0;
    int16_t seenMinute = 0;
    // Queued before AskReturnTime, which blocks until a button is clicked; the timer fires inside
    // its event loop.
    QTimer::singleShot(0, &dialog, [&] {
      seenHour = int16_t(dialog.returnHourField->value());
      seenMinute = int16_t(dialog.returnMinuteField->value());
      dialog.returnMinuteField->stepUp();
      button->click();
    });
    const int result = dialog.AskReturnTime(hour, minute);
    EXPECT_EQ(result, button == dialog.okButton ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(seenHour, 14);
    EXPECT_EQ(seenMinute, 7);
    EXPECT_EQ(hour, 14);
    EXPECT_EQ(minute, 8);
  }
}

TEST_F(ReturnTimeDialogTest, FieldsWrapAtBothEndsAndTheMinuteLeavesTheHour) {
  struct Case {
    QSpinBox* field;
    int from;
    bool up;
    int expected;
  };
  const Case cases[] = {
      {dialog.returnHourField, 23, true, 0},    {dialog.returnHourField, 0, false, 23},
      {dialog.returnHourField, 12, true, 13},   {dialog.returnMinuteField, 59, true, 0},
      {dialog.returnMinuteField, 0, false, 59}, {dialog.returnMinuteField, 30, false, 29},
  };
  for (const Case& c : cases) {
    dialog.returnHourField->setValue(10);
    c.field->setValue(c.from);
    c.up ? c.field->stepUp() : c.field->stepDown();
    EXPECT_EQ(c.field->value(), c.expected) << c.from << (c.up ? " up" : " down");
    // The minute does not carry: 59 stepped up gives 0 while the hour stays 10.
    if (c.field == dialog.returnMinuteField) {
      EXPECT_EQ(dialog.returnHourField->value(), 10);
    }
  }
  // Typed values at the limits are turned the same way.
  dialog.returnHourField->setValue(24);
  EXPECT_EQ(dialog.returnHourField->value(), 0);
  dialog.returnMinuteField->setValue(-1);
  EXPECT_EQ(dialog.returnMinuteField->value(), 59);
  // Each limit lies one past the real values, so a step can land there and be turned: 23 goes to
  // 24, then 0.
  EXPECT_EQ(dialog.returnHourField->minimum(), -1);
  EXPECT_EQ(dialog.returnHourField->maximum(), 24);
  EXPECT_EQ(dialog.returnMinuteField->maximum(), 60);
}

}  // namespace
}  // namespace zolt
