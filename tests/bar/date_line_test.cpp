#include "bar/date_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

// ---- Astronomy, from first principles, to check the rokuyo table against the sky ----------
// New moons by the mean lunation and periodic terms of Meeus, "Astronomical Algorithms"
// ch. 49 (good to well under a minute for these years); the sun's apparent longitude by the
// low-accuracy method of ch. 25 (about 0.01 degree, i.e. a quarter of an hour). The calendar
// day of the lunisolar calendar is the day in Japan Standard Time (UT + 9 h).

constexpr double kDeltaT = 65.0 / 86400.0;  // TT - UT in days, within a few seconds 1994-2020
constexpr double kJstOffset = 9.0 / 24.0;

double Sin(double degrees) {
  return std::sin(degrees * std::numbers::pi / 180.0);
}

// Julian Ephemeris Day of new moon number k (k = 0 is the new moon of 6 January 2000).
double NewMoonJde(int kInt) {
  const double k = kInt;
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double jde =
      2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
  const double mp =
      201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
  const double f =
      160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
  const double om = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;
  double c = -0.40720 * Sin(mp) + 0.17241 * e * Sin(m) + 0.01608 * Sin(2 * mp) +
             0.01039 * Sin(2 * f) + 0.00739 * e * Sin(mp - m) - 0.00514 * e * Sin(mp + m) +
             0.00208 * e * e * Sin(2 * m) - 0.00111 * Sin(mp - 2 * f) - 0.00057 * Sin(mp + 2 * f) +
             0.00056 * e * Sin(2 * mp + m) - 0.00042 * Sin(3 * mp) + 0.00042 * e * Sin(m + 2 * f) +
             0.00038 * e * Sin(m - 2 * f) - 0.00024 * e * Sin(2 * mp - m) - 0.00017 * Sin(om) -
             0.00007 * Sin(mp + 2 * m) + 0.00004 * Sin(2 * mp - 2 * f) + 0.00004 * Sin(3 * m) +
             0.00003 * Sin(mp + m - 2 * f) + 0.00003 * Sin(2 * mp + 2 * f) -
             0.00003 * Sin(mp + m + 2 * f) + 0.00003 * Sin(mp - m + 2 * f) -
             0.00002 * Sin(mp - m - 2 * f) - 0.00002 * Sin(3 * mp + m) + 0.00002 * Sin(4 * mp);
  const double planetary[14][3] = {
      {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
      {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
      {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
      {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
      {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
  };
  for (int i = 0; i < 14; ++i) {
    const double arg = planetary[i][0] + planetary[i][1] * k - (i == 0 ? 0.009173 * t2 : 0.0);
    c += planetary[i][2] * Sin(arg);
  }
  return jde + c;
}

// Apparent longitude of the sun in degrees, 0 <= result < 360.
double SunLongitude(double jde) {
  const double t = (jde - 2451545.0) / 36525.0;
  const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
  const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
  const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * Sin(m) +
                   (0.019993 - 0.000101 * t) * Sin(2 * m) + 0.000289 * Sin(3 * m);
  const double om = 125.04 - 1934.136 * t;
  const double lambda = l0 + c - 0.00569 - 0.00478 * Sin(om);
  return std::fmod(std::fmod(lambda, 360.0) + 360.0, 360.0);
}

// Julian Day Number of a Gregorian date (the day that begins at midnight of that date).
long JulianDayNumber(int y, int m, int d) {
  const int a = (14 - m) / 12;
  const long yy = y + 4800 - a;
  const int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

struct Date {
  int year, month, day;
  auto operator<=>(const Date&) const = default;
};

Date DateOfJdn(long jdn) {
  const long a = jdn + 32044;
  const long b = (4 * a + 3) / 146097;
  const long c = a - 146097 * b / 4;
  const long d = (4 * c + 3) / 1461;
  const long e = c - 1461 * d / 4;
  const long m = (5 * e + 2) / 153;
  return {static_cast<int>(100 * b + d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
          static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

// The JST day (as a Julian Day Number) holding the instant jde.
long JstDay(double jde) {
  return static_cast<long>(std::floor(jde - kDeltaT + kJstOffset + 0.5));
}

// The instant (as JDE) at which the JST day jdn begins.
double JstMidnight(long jdn) {
  return jdn - 0.5 - kJstOffset + kDeltaT;
}

struct NewMoon {
  long day;           // JST day
  bool nearMidnight;  // within ten minutes of a JST midnight: the day may be the one beside it
};

std::vector<NewMoon> NewMoonsBetween(long firstDay, long lastDay) {
  std::vector<NewMoon> moons;
  for (int k = -90; k <= 280; ++k) {
    const double jde = NewMoonJde(k);
    const long day = JstDay(jde);
    if (day < firstDay || day > lastDay) continue;
    const double fromMidnight = (jde - JstMidnight(day)) * 24 * 60;
    moons.push_back({day, fromMidnight < 10 || fromMidnight > 24 * 60 - 10});
  }
  return moons;
}

// A month of the lunisolar calendar: its first day, its number 1..12 and whether it is a leap
// month. The month that holds the principal term at solar longitude 30(n+10) mod 360 is month
// n (the winter solstice lies in the 11th); a month without one is the leap month of the
// month before.
struct LunarMonth {
  long firstDay;
  int number;
  bool leap;
};

std::vector<LunarMonth> LunarMonthsOf(const std::vector<NewMoon>& moons) {
  std::vector<LunarMonth> months;
  for (std::size_t i = 0; i + 1 < moons.size(); ++i) {
    const double begin = JstMidnight(moons[i].day);
    const double end = JstMidnight(moons[i + 1].day);
    const double lBegin = SunLongitude(begin);
    double lEnd = SunLongitude(end);
    if (lEnd < lBegin) lEnd += 360;
    const int termsCrossed = static_cast<int>(std::floor(lEnd / 30) - std::floor(lBegin / 30));
    LunarMonth month{moons[i].day, 0, termsCrossed == 0};
    if (termsCrossed >= 1) {
      const int term = static_cast<int>(std::floor(lBegin / 30) + 1) % 12;  // longitude / 30
      month.number = (term + 1) % 12 + 1;
    } else if (!months.empty()) {
      month.number = months.back().number;
    }
    months.push_back(month);
  }
  return months;
}

int InitialIndex(char c) {
  return static_cast<int>(RokuyoInitials().find(c));
}

int RokuyoIndex(int y, int m, int d) {
  const SjisText name = RokuyoOfDay(y, m, d);
  for (int i = 0; i < 6; ++i) {
    if (RokuyoNames()[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

// Lunar months 1 and 7 begin with 先勝 (index 2), 2/8 with 友引 ... 6/12 with 赤口 (index 1).
int FirstDayRokuyo(int lunarMonth) {
  return (lunarMonth + 1) % 6;
}

int DaysIn(int y, int m) {
  return static_cast<int>(JulianDayNumber(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) -
                          JulianDayNumber(y, m, 1));
}

long TableFirstDay() {
  return JulianDayNumber(kRokuyoFirstYear, 1, 1);
}
long TableLastDay() {
  return JulianDayNumber(kRokuyoLastYear, 12, 31);
}

// Days of the table's years on which the table restarts the cycle: day n of a digit code
// (2 <= n <= last day), the 2nd and 31st of an X code, and a 1st that does not continue the day
// before.
std::set<long> TableChangeDays() {
  std::set<long> days;
  for (int y = kRokuyoFirstYear; y <= kRokuyoLastYear; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const std::string_view code = RokuyoCode(y, m);
      if (code[1] == 'X') {
        days.insert(JulianDayNumber(y, m, 2));
        days.insert(JulianDayNumber(y, m, 31));
      } else {
        const int n = std::stoi(std::string(code.substr(1, 2)));
        if (n >= 2 && n <= DaysIn(y, m)) days.insert(JulianDayNumber(y, m, n));
      }
      if (y == kRokuyoFirstYear && m == 1) continue;
      const Date last = DateOfJdn(JulianDayNumber(y, m, 1) - 1);
      if (RokuyoIndex(y, m, 1) != (RokuyoIndex(last.year, last.month, last.day) + 1) % 6) {
        days.insert(JulianDayNumber(y, m, 1));
      }
    }
  }
  return days;
}

std::string Text(const Date& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// ---- The helpers' own check against published instants ---------------------------------------

TEST(DateLineAstronomy, ReproducesPublishedInstants) {
  // Meeus example 49.a: the new moon of 1977 February, JDE 2443192.65118.
  EXPECT_NEAR(NewMoonJde(-283), 2443192.65118, 0.00001);
  // The new moon of 17 July 2004 at 11:24 UT (20:24 JST).
  const double july2004 = NewMoonJde(56) - kDeltaT;
  EXPECT_NEAR(july2004, JulianDayNumber(2004, 7, 17) - 0.5 + (11 + 24 / 60.0) / 24, 2.0 / 1440);
  EXPECT_EQ(DateOfJdn(JstDay(NewMoonJde(56))), (Date{2004, 7, 17}));
  // Meeus example 25.a: apparent longitude 199.90895 degrees at JDE 2448908.5.
  EXPECT_NEAR(SunLongitude(2448908.5), 199.90895, 0.0001);
  EXPECT_EQ(DateOfJdn(JulianDayNumber(2004, 2, 29)), (Date{2004, 2, 29}));
}

// ---- The table against itself and against the calendar --------------------------------------

TEST(RokuyoTable, HoldsTwelveWellFormedCodesForEveryYear) {
  EXPECT_EQ(RokuyoInitials(), "\xC0\xBC\xB6\xC4\xCF\xCC");
  ASSERT_EQ(RokuyoTable().size(), static_cast<std::size_t>(kRokuyoLastYear - kRokuyoFirstYear + 1));
  for (int y = kRokuyoFirstYear; y <= kRokuyoLastYear; ++y) {
    ASSERT_EQ(RokuyoTable()[static_cast<std::size_t>(y - kRokuyoFirstYear)].size(), 48u) << y;
    for (int m = 1; m <= 12; ++m) {
      const std::string_view c = RokuyoCode(y, m);
      SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(m));
      EXPECT_GE(InitialIndex(c[0]), 0);
      EXPECT_GE(InitialIndex(c[3]), 0);
      if (c[1] == 'X') {
        EXPECT_GE(InitialIndex(c[2]), 0);
        EXPECT_EQ(DaysIn(y, m), 31);
      } else {
        ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c[1])) &&
                    std::isdigit(static_cast<unsigned char>(c[2])));
        const int n = (c[1] - '0') * 10 + (c[2] - '0');
        // A day past the month's end (ﾄ29ﾄ in February 1995) means no change that month.
        EXPECT_TRUE(n >= 1 && n <= 31) << n;
        if (n == 1) {
          EXPECT_EQ(c[0], c[3]);  // no change on the 1st: the cycle runs on
        }
      }
    }
  }
}

TEST(RokuyoTable, EachMonthContinuesIntoTheNextUnlessANewMoonFallsOnThe1st) {
  std::set<long> newMoonDays;
  for (const NewMoon& moon : NewMoonsBetween(TableFirstDay(), TableLastDay())) {
    newMoonDays.insert(moon.day);
    if (moon.nearMidnight) newMoonDays.insert({moon.day - 1, moon.day + 1});
  }
  for (long first = TableFirstDay() + 31; first <= TableLastDay(); ++first) {
    const Date d = DateOfJdn(first);
    if (d.day != 1 || newMoonDays.count(first)) continue;
    const Date last = DateOfJdn(first - 1);
    EXPECT_EQ(RokuyoIndex(d.year, d.month, 1),
              (RokuyoIndex(last.year, last.month, last.day) + 1) % 6)
        << Text(last) << " -> " << Text(d);
  }
}

TEST(RokuyoTable, ChangeDaysAreTheNewMoonDaysInJapan) {
  const std::set<long> tableDays = TableChangeDays();
  const std::vector<NewMoon> moons = NewMoonsBetween(TableFirstDay(), TableLastDay());
  std::set<long> matched;
  for (const NewMoon& moon : moons) {
    long found = tableDays.count(moon.day) ? moon.day : 0;
    if (!found && moon.nearMidnight) {
      for (long beside : {moon.day - 1, moon.day + 1}) {
        if (tableDays.count(beside)) found = beside;
      }
    }
    EXPECT_NE(found, 0) << "no change on the new moon of " << Text(DateOfJdn(moon.day));
    matched.insert(found);
  }
  for (long day : tableDays) {
    EXPECT_TRUE(matched.count(day)) << "change without a new moon on " << Text(DateOfJdn(day));
  }
}

// Counting lunar months from the first change of the table: each month begins with the letter
// of the next month number, or repeats the letter of the month before when it is a leap month.
// The leap months so found must be the months without a principal term, and each month's
// first letter the one of its number.
TEST(RokuyoTable, FirstDaysFollowTheLunarMonthNumbersWithTheirLeapMonths) {
  const long first = TableFirstDay(), last = TableLastDay();
  const std::vector<LunarMonth> sky = LunarMonthsOf(NewMoonsBetween(first - 60, last + 60));
  std::map<long, LunarMonth> skyByDay;
  for (const LunarMonth& m : sky) skyByDay[m.firstDay] = m;

  const std::set<long> changes = TableChangeDays();
  ASSERT_FALSE(changes.empty());
  ASSERT_TRUE(skyByDay.count(*changes.begin()));
  int number = skyByDay[*changes.begin()].number;  // the 12th: 1994-01-12 opens the count
  bool previousWasLeap = false;
  std::vector<std::string> leapFromTable, leapFromSky;
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    const Date d = DateOfJdn(*it);
    const int letter = RokuyoIndex(d.year, d.month, d.day);
    if (it != changes.begin()) {
      const int next = number % 12 + 1;
      if (letter == FirstDayRokuyo(next)) {
        number = next;
        previousWasLeap = false;
      } else {
        EXPECT_TRUE(letter == FirstDayRokuyo(number) && !previousWasLeap)
            << Text(d) << " opens neither month " << next << " nor a leap month " << number;
        leapFromTable.push_back(Text(d) + " leap " + std::to_string(number));
        previousWasLeap = true;
      }
    }
    EXPECT_EQ(letter, FirstDayRokuyo(number)) << Text(d);
    if (skyByDay.count(*it)) {
      const LunarMonth& m = skyByDay[*it];
      EXPECT_EQ(m.number, number) << Text(d);
    }
  }
  for (const LunarMonth& m : sky) {
    if (m.leap && m.firstDay >= first && m.firstDay <= last) {
      leapFromSky.push_back(Text(DateOfJdn(m.firstDay)) + " leap " + std::to_string(m.number));
    }
  }
  EXPECT_EQ(leapFromTable, leapFromSky);
  const std::vector<std::string> known = {
      "1995-9-25 leap 8", "1998-6-24 leap 5", "2001-5-23 leap 4", "2004-3-21 leap 2",
      "2006-8-24 leap 7", "2009-6-23 leap 5", "2012-4-21 leap 3", "2014-10-24 leap 9",
      "2017-6-24 leap 5", "2020-5-23 leap 4"};
  EXPECT_EQ(leapFromSky, known);
}

// ---- Rokuyo of single days ----------------------------------------------------------------

TEST(RokuyoOfDay, NamesKnownDays) {
  struct Case {
    Date date;
    const char* name;
  } cases[] = {
      {{1994, 1, 1}, "赤口"},  {{1994, 1, 11}, "仏滅"},  {{1994, 1, 12}, "赤口"},
      {{2000, 1, 1}, "大安"},  {{1997, 10, 1}, "先勝"},  {{1997, 10, 2}, "先負"},
      {{1997, 10, 3}, "仏滅"}, {{1997, 10, 30}, "先勝"}, {{1997, 10, 31}, "仏滅"},
      {{2000, 7, 1}, "仏滅"},  {{2000, 7, 2}, "赤口"},   {{2000, 7, 31}, "先勝"},
      {{2014, 2, 1}, "友引"},  {{2014, 2, 28}, "大安"},  {{2014, 3, 1}, "友引"},
      {{2004, 6, 17}, "先負"}, {{2004, 6, 18}, "大安"},  {{2004, 6, 30}, "大安"},
      {{2004, 7, 1}, "赤口"},  {{2004, 7, 16}, "先負"},  {{2004, 7, 17}, "赤口"},
      {{2004, 7, 31}, "友引"}, {{2004, 8, 1}, "先負"},   {{2020, 12, 31}, "先負"},
      {{2000, 2, 29}, "先勝"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromSjis(RokuyoOfDay(c.date.year, c.date.month, c.date.day)), c.name)
        << Text(c.date);
  }
}

TEST(RokuyoOfDay, IsEmptyOutsideTheTableAndForImpossibleDates) {
  const Date cases[] = {{1993, 12, 31}, {2021, 1, 1},  {1900, 6, 1}, {2026, 12, 20}, {2001, 2, 29},
                        {2000, 0, 1},   {2000, 13, 1}, {2000, 1, 0}, {2000, 1, 32},  {2000, 4, 31}};
  for (const Date& d : cases) EXPECT_EQ(RokuyoOfDay(d.year, d.month, d.day), "") << Text(d);
}

// ---- Numbers, eras and the whole line -----------------------------------------------------

TEST(FullWidthNumber, WritesFullWidthDigitsWithoutLeadingZeros) {
  struct Case {
    int n;
    const char* text;
  } cases[] = {{0, "０"},
               {7, "７"},
               {10, "１０"},
               {2026, "２０２６"},
               {1000000, "１００００００"},
               {-5, "－５"},
               {INT_MIN, "－２１４７４８３６４８"}};
  for (const Case& c : cases) EXPECT_EQ(Utf8FromSjis(FullWidthNumber(c.n)), c.text) << c.n;
  EXPECT_EQ(FullWidthNumber(31).size(), 4u);
}

TEST(EraYearText, ChangesEraOnTheFirstDayAndWritesTheFirstYearAsGannen) {
  struct Case {
    Date date;
    const char* text;
  } cases[] = {
      {{1989, 1, 7}, "昭和６４年"}, {{1989, 1, 8}, "平成元年"},    {{1989, 12, 31}, "平成元年"},
      {{1990, 1, 1}, "平成２年"},   {{2019, 4, 30}, "平成３１年"}, {{2019, 5, 1}, "令和元年"},
      {{2020, 1, 1}, "令和２年"},   {{2026, 12, 20}, "令和８年"},  {{1926, 12, 24}, "大正１５年"},
      {{1926, 12, 25}, "昭和元年"}, {{1912, 7, 29}, "明治４５年"}, {{1912, 7, 30}, "大正元年"},
      {{1868, 1, 25}, "明治元年"},  {{1900, 1, 1}, "明治３３年"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromSjis(EraYearText(c.date.year, c.date.month, c.date.day)), c.text)
        << Text(c.date);
  }
}

LocalDateTime At(int y, int m, int d, int dayOfWeekField = 6) {
  LocalDateTime t;
  t.year = y;
  t.month = m;
  t.day = d;
  t.hour = 23;
  t.minute = 59;
  t.dayOfWeek = dayOfWeekField;
  return t;
}

TEST(DateLineText, WritesEraDateWeekdayAndRokuyo) {
  struct Case {
    Date date;
    const char* line;
  } cases[] = {
      {{1994, 1, 1}, "平成６年１月１日(土)赤口"},
      {{1994, 1, 12}, "平成６年１月１２日(水)赤口"},
      {{1997, 10, 31}, "平成９年１０月３１日(金)仏滅"},
      {{2000, 1, 1}, "平成１２年１月１日(土)大安"},
      {{2004, 7, 17}, "平成１６年７月１７日(土)赤口"},
      {{2019, 4, 30}, "平成３１年４月３０日(火)仏滅"},
      {{2019, 5, 1}, "令和元年５月１日(水)大安"},
      {{2020, 1, 1}, "令和２年１月１日(水)赤口"},
      {{2021, 1, 1}, "令和３年１月１日(金)"},
      {{1993, 12, 31}, "平成５年１２月３１日(金)"},
      {{1989, 1, 7}, "昭和６４年１月７日(土)"},
      {{2026, 12, 20}, "令和８年１２月２０日(日)"},
  };
  for (const Case& c : cases) {
    // The weekday comes from the date, not from a possibly stale dayOfWeek field.
    const SjisText line = DateLineText(At(c.date.year, c.date.month, c.date.day, 3));
    EXPECT_EQ(Utf8FromSjis(line), c.line) << Text(c.date);
    EXPECT_EQ(line, Sjis(c.line));
  }
  // Single-byte brackets, nothing between ")" and the rokuyo.
  const SjisText line = DateLineText(At(1994, 1, 1));
  EXPECT_EQ(line.substr(line.size() - 8), "(" + Sjis("土") + ")" + Sjis("赤口"));
}

TEST(DateLineText, UsesTheClock) {
  SetClockForTest([] { return At(2026, 12, 20, 0); });
  const SjisText line = DateLineText();
  SetClockForTest({});
  EXPECT_EQ(Utf8FromSjis(line), "令和８年１２月２０日(日)");
}

}  // namespace
}  // namespace zolt
