// The one clock and the one random source of the program, both replaceable in tests.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace zolt {

struct LocalDateTime {
  int year = 2000;  // e.g. 2026
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59
  int millisecond = 0;
  int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday

  bool operator==(const LocalDateTime&) const = default;
};

// Local date and time now.
LocalDateTime Now();
// Seconds since the epoch now (the same clock as Now()).
std::time_t NowEpoch();

// The local date and time of an epoch value, and back (both by the C library's local time).
LocalDateTime LocalFromEpoch(std::time_t t);
std::time_t EpochFromLocal(const LocalDateTime& local);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar (negative before it).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
// Days of a month (1..12) of the proleptic Gregorian calendar.
int DaysInMonth(int year, int month);

// Tests: a clock that returns the given time; an empty function restores the real clock.
void SetClockForTest(std::function<LocalDateTime()> now);

// Uniform in 0..n-1 (0 when n <= 0).
int RandomBelow(int n);
// Seeds the random source from the clock.
void SeedRandomFromClock();
// Tests: a source that returns the given values (called with n); empty restores the real one.
void SetRandomForTest(std::function<int(int n)> random);

}  // namespace zolt
