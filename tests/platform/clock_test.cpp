/*
 * Tests the clock and the random numbers, both of which can be replaced by a function for tests.
 * The replacements and the TZ variable are shared by the whole process, so the fixture sets Tokyo
 * time before each of its tests and undoes all three afterwards. The calendar test needs no time
 * zone and runs without the fixture.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>

namespace zolt {
namespace {

class ClockTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    savedTz_ = tz ? tz : "";
    // Kept apart from the text, since an empty TZ is not the same as an unset one.
    hadTz_ = tz != nullptr;
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
  }
  void TearDown() override {
    SetClockForTest(nullptr);
    SetRandomForTest(nullptr);
    hadTz_ ? setenv("TZ", savedTz_.c_str(), 1) : unsetenv("TZ");
    tzset();
  }

 private:
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(ClockTest, LocalTimeOfEpochAndBack) {
  // 1996-05-23 12:34:56 in Tokyo (UTC+9, no daylight saving) is 03:34:56 UTC.
  const std::time_t epoch = 832822496;
  LocalDateTime local = LocalFromEpoch(epoch);
  // The last field is the day of the week counted from Sunday as 0, so 4 is Thursday.
  EXPECT_EQ(local, (LocalDateTime{1996, 5, 23, 12, 34, 56, 0, 4}));
  EXPECT_EQ(EpochFromLocal(local), epoch);
}

TEST_F(ClockTest, TestClockReplacesNowAndEpoch) {
  LocalDateTime fixed{2026, 12, 31, 23, 59, 58, 500, 4};
  SetClockForTest([&] { return fixed; });
  EXPECT_EQ(Now(), fixed);
  EXPECT_EQ(LocalFromEpoch(NowEpoch()).second, 58);
  SetClockForTest(nullptr);
  EXPECT_LE(std::abs(NowEpoch() - std::time(nullptr)), 2);
  LocalDateTime now = Now();
  EXPECT_EQ(EpochFromLocal(LocalDateTime{now.year, now.month, now.day, now.hour, now.minute,
                                         now.second, 0, now.dayOfWeek}) /
                60,
            NowEpoch() / 60);
}

TEST_F(ClockTest, TestClockCanBeSwappedWhileAnotherThreadReads) {
  const int realYear = Now().year;
  std::atomic<bool> stop = false;
  std::atomic<int> strange = 0;
  std::thread reader([&] {
    while (!stop) {
      int year = Now().year;
      // The replaced clock gives only the years 2000 to 2009, so the reader may see one of those
      // or the real year.
      if (year != realYear && (year < 2000 || year > 2009)) ++strange;
    }
  });
  for (int i = 0; i < 2000; ++i) {
    SetClockForTest([i] { return LocalDateTime{2000 + i % 10, 1, 1, 0, 0, 0, 0, 6}; });
    SetClockForTest(nullptr);
  }
  // Must come before the join, or the reader would loop for ever.
  stop = true;
  reader.join();
  EXPECT_EQ(strange, 0);
}

// Checked against the C library's own count (timegm) across leap days, century years and
// dates before 1970.
TEST(Clock, DaysFromCivilCountsTheProlepticGregorianCalendar) {
  const int dates[][3] = {{1970, 1, 1}, {1969, 12, 31}, {2000, 2, 29}, {2000, 3, 1},
                          {1900, 3, 1}, {1600, 2, 29},  {2100, 2, 28}, {2100, 3, 1},
                          {1989, 1, 8}, {2026, 12, 31}, {1, 1, 1},     {9999, 12, 31}};
  for (const auto& d : dates) {
    std::tm tm{};
    tm.tm_year = d[0] - 1900;
    tm.tm_mon = d[1] - 1;
    tm.tm_mday = d[2];
    // Midnight UTC is a whole multiple of 86400 seconds, so the division is exact before 1970 too:
    // 1969-12-31 gives -86400 / 86400 = -1.
    EXPECT_EQ(DaysFromCivil(d[0], d[1], d[2]), int64_t(timegm(&tm)) / 86400)
        << d[0] << "-" << d[1] << "-" << d[2];
  }
}

TEST_F(ClockTest, RandomBelowStaysInRangeAndCanBeReplaced) {
  SeedRandomFromClock();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int value = RandomBelow(13);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 13);
    seen.insert(value);
  }
  // With 2000 draws the chance of missing one of 13 evenly spread values is negligible.
  EXPECT_EQ(seen.size(), 13u);
  // A limit of zero or less leaves no valid range and gives 0.
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(-5), 0);

  int askedFor = 0;
  SetRandomForTest([&](int n) {
    askedFor = n;
    return 7;
  });
  EXPECT_EQ(RandomBelow(13), 7);
  EXPECT_EQ(askedFor, 13);
}

}  // namespace
}  // namespace zolt
