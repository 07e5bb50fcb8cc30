/*
 * Supplies local time, calendar arithmetic and random numbers, with a test function, when set,
 * taking the place of the system clock or the engine. FromTm and EpochFromLocal convert between
 * LocalDateTime's full year and 1-based month and the offsets of std::tm. Each override is copied
 * under its mutex and called after the lock is released, so it may call back into these functions
 * without deadlock.
 */
#include "platform/clock.h"

#include <chrono>
#include <mutex>
#include <random>

namespace zolt {
namespace {

std::mutex clockMutex;
std::function<LocalDateTime()> testClock;

std::mutex randomMutex;
std::function<int(int)> testRandom;
std::mt19937& Engine() {
  // The fixed seed repeats the same sequence each run until SeedRandomFromClock is called. Callers
  // hold randomMutex, since the engine has no lock of its own.
  static std::mt19937 engine(5489u);
  return engine;
}

std::function<LocalDateTime()> CurrentTestClock() {
  std::lock_guard lock(clockMutex);
  return testClock;
}

LocalDateTime FromTm(const std::tm& tm, int millisecond) {
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = std::min(tm.tm_sec, 59);  // a leap second shows as :59
  t.millisecond = millisecond;
  t.dayOfWeek = tm.tm_wday;
  return t;
}

}  // namespace

LocalDateTime Now() {
  if (auto clock = CurrentTestClock()) return clock();
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  int millisecond = static_cast<int>(ms % 1000);
  // Before 1970 the remainder can be negative: -1500 ms splits into -1 s and -500 ms, corrected to
  // -2 s and 500 ms.
  if (millisecond < 0) {
    millisecond += 1000;
    --seconds;
  }
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return FromTm(tm, millisecond);
}

std::time_t NowEpoch() {
  if (auto clock = CurrentTestClock()) return EpochFromLocal(clock());
  return std::time(nullptr);
}

LocalDateTime LocalFromEpoch(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm, 0);
}

std::time_t EpochFromLocal(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // Leaves it to mktime to work out whether daylight saving applies.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month indexes the table unchecked, so it must be 1..12.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Counted in 400-year eras that start on 1 March, so the leap day ends a year.
  year -= month <= 2;
  // Division truncates towards zero; taking off 399 first puts year -1 in era -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  // Days since 1 March: 1 March gives 0, 1 January 306.
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days; 719468 is the count for 1970-01-01, which thus becomes 0.
  return era * 146097 + doe - 719468;
}

void SetClockForTest(std::function<LocalDateTime()> now) {
  std::lock_guard lock(clockMutex);
  testClock = std::move(now);
}

int RandomBelow(int n) {
  if (n <= 0) return 0;
  std::function<int(int)> random;
  {
    std::lock_guard lock(randomMutex);
    random = testRandom;
    if (!random) return std::uniform_int_distribution<int>(0, n - 1)(Engine());
  }
  return random(n);
}

void SeedRandomFromClock() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  std::lock_guard lock(randomMutex);
  // The engine keeps 32 bits of a seed, so the upper half is folded in.
  Engine().seed(static_cast<std::mt19937::result_type>(ticks ^ (ticks >> 32)));
}

void SetRandomForTest(std::function<int(int n)> random) {
  std::lock_guard lock(randomMutex);
  testRandom = std::move(random);
}

}  // namespace zolt
