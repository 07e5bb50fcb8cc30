#include "main/time_text.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/regional.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

struct TimeTextCase {
  uint16_t hour, minute;
  const char* text;
};

TEST(TimeText, PadsHourWithBlankAndMinuteWithZeroAndCutsDigitsToTwo) {
  const TimeTextCase cases[] = {
      {9, 5, " 9:05"},   {12, 30, "12:30"},       {0, 0, " 0:00"},
      {23, 59, "23:59"}, {10, 9, "10:09"},        {100, 0, "10:00"},
      {0, 100, " 0:10"}, {65535, 65535, "65:65"}, {1234, 7, "12:07"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeText(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
}

// A negative 16-bit hour from the caller arrives as its unsigned value.
TEST(TimeText, NegativeSixteenBitValuesCountAsUnsigned) {
  EXPECT_EQ(TimeText(uint16_t(int16_t(-1)), 5), "65:05");
}

class CurrentTimeTextTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetClockForTest({});
    ReloadRegional();
  }
  static void At(int hour, int minute, int second) {
    LocalDateTime t;
    t.year = 2026, t.month = 12, t.day = 20;
    t.hour = hour, t.minute = minute, t.second = second;
    SetClockForTest([t] { return t; });
  }
};

TEST_F(CurrentTimeTextTest, TwentyFourHourClockGivesTheTimeTextForm) {
  RegionalSettings r;
  r.iTime = 1;
  SetRegionalForTest(r);
  At(9, 5, 41);
  EXPECT_EQ(CurrentTimeText(), " 9:05");
  At(14, 7, 0);
  EXPECT_EQ(CurrentTimeText(), "14:07");
  r.iTLZero = 1;
  SetRegionalForTest(r);
  At(9, 5, 41);
  EXPECT_EQ(CurrentTimeText(), "09:05");
}

// Only the last three characters go, whatever the am/pm text; the result is held to six bytes.
TEST_F(CurrentTimeTextTest, AmPmTextsAreCutByCharactersThenToSixBytes) {
  RegionalSettings r;
  r.iTime = 0;
  r.s1159 = "AM";
  r.s2359 = "PM";
  SetRegionalForTest(r);
  At(13, 5, 9);
  EXPECT_EQ(CurrentTimeText(), "1:05:0");  // "1:05:09 PM" less " PM"

  r.s2359 = Sjis("午後");
  SetRegionalForTest(r);
  EXPECT_EQ(CurrentTimeText(), "1:05:0");  // "1:05:09 午後" less " 午後"

  r.iTimePrefix = 1;
  SetRegionalForTest(r);
  EXPECT_EQ(CurrentTimeText(), Sjis("午後") + " 1");  // "午後 1:05:09" less ":09", cut to 6
}

}  // namespace
}  // namespace zolt
