#include "core/time_text.h"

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

// A 12-hour clock shows its hour without the am/pm text, which has no room in the clock box;
// leaving it in would put the tens of the seconds in the clock.
TEST_F(CurrentTimeTextTest, TwelveHourClockDropsTheSecondsAndTheAmPmText) {
  RegionalSettings r;
  r.iTime = 0;
  r.s1159 = "AM";
  r.s2359 = Sjis("午後");
  SetRegionalForTest(r);
  At(13, 5, 9);
  EXPECT_EQ(CurrentTimeText(), " 1:05");
  At(0, 59, 59);
  EXPECT_EQ(CurrentTimeText(), "12:59");
  r.iTimePrefix = 1;
  r.iTLZero = 1;
  SetRegionalForTest(r);
  At(13, 5, 9);
  EXPECT_EQ(CurrentTimeText(), "01:05");
}

// Other separators are kept; a two-byte separator counts as one character.
TEST_F(CurrentTimeTextTest, SeparatorOfTheRegionalSettingsIsKept) {
  RegionalSettings r;
  r.iTime = 1;
  r.sTime = ".";
  SetRegionalForTest(r);
  At(7, 30, 0);
  EXPECT_EQ(CurrentTimeText(), " 7.30");
  r.sTime = Sjis("時");
  SetRegionalForTest(r);
  EXPECT_EQ(CurrentTimeText(), " 7" + Sjis("時") + "30");  // never half a character
}

}  // namespace
}  // namespace zolt
