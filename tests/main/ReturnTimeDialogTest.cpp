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
  for (QPushButton* button : {dialog.OKBtn, dialog.BitBtn1}) {
    int16_t hour = -5;
    int16_t minute = -5;
    int16_t seenHour = 0;
    int16_t seenMinute = 0;
    QTimer::singleShot(0, &dialog, [&] {
      seenHour = int16_t(dialog.RetH1->value());
      seenMinute = int16_t(dialog.RetM1->value());
      dialog.RetM1->stepUp();
      button->click();
    });
    const int result = dialog.AskReturnTime(hour, minute);
    EXPECT_EQ(result, button == dialog.OKBtn ? QDialog::Accepted : QDialog::Rejected);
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
      {dialog.RetH1, 23, true, 0}, {dialog.RetH1, 0, false, 23}, {dialog.RetH1, 12, true, 13},
      {dialog.RetM1, 59, true, 0}, {dialog.RetM1, 0, false, 59}, {dialog.RetM1, 30, false, 29},
  };
  for (const Case& c : cases) {
    dialog.RetH1->setValue(10);
    c.field->setValue(c.from);
    c.up ? c.field->stepUp() : c.field->stepDown();
    EXPECT_EQ(c.field->value(), c.expected) << c.from << (c.up ? " up" : " down");
    if (c.field == dialog.RetM1) {
      EXPECT_EQ(dialog.RetH1->value(), 10);
    }
  }
  // Typed values at the limits are turned the same way.
  dialog.RetH1->setValue(24);
  EXPECT_EQ(dialog.RetH1->value(), 0);
  dialog.RetM1->setValue(-1);
  EXPECT_EQ(dialog.RetM1->value(), 59);
  EXPECT_EQ(dialog.RetH1->minimum(), -1);
  EXPECT_EQ(dialog.RetH1->maximum(), 24);
  EXPECT_EQ(dialog.RetM1->maximum(), 60);
}

}  // namespace
}  // namespace zolt
