#include "bar/date_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bar/lunisolar.h"
#include "platform/clock.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

// The sky behind the rokuyo: the product's own astronomy (bar/lunisolar.h), checked against
// published instants and then used to check the table.
using lunisolar::JstDayOf;
using lunisolar::JstMidnight;
using lunisolar::JulianDayNumber;
using lunisolar::NewMoonJde;
using lunisolar::SunApparentLongitude;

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

struct NewMoon {
  int64_t day;        // JST day
  bool nearMidnight;  // within ten minutes of a JST midnight: the day may be the one beside it
};

std::vector<NewMoon> NewMoonsBetween(int64_t firstDay, int64_t lastDay) {
  std::vector<NewMoon> moons;
  for (int k = -90; k <= 280; ++k) {
    const double jde = NewMoonJde(k);
    const int64_t day = JstDayOf(jde);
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
    const double lBegin = SunApparentLongitude(begin);
    double lEnd = SunApparentLongitude(end);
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
  const double july2004 = NewMoonJde(56) - lunisolar::DeltaTSeconds(2004.5) / 86400;
  EXPECT_NEAR(july2004, JulianDayNumber(2004, 7, 17) - 0.5 + (11 + 24 / 60.0) / 24, 2.0 / 1440);
  EXPECT_EQ(DateOfJdn(JstDayOf(NewMoonJde(56))), (Date{2004, 7, 17}));
  // Meeus example 25.b: apparent longitude 199 deg 54' 21.818" at JDE 2448908.5.
  EXPECT_NEAR(SunApparentLongitude(2448908.5), 199 + 54 / 60.0 + 21.818 / 3600, 0.5 / 3600);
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

// ---- The computed calendar -------------------------------------------------------------------

TEST(LunisolarCalendar, ReproducesTheTableDayByDay) {
  int days = 0;
  for (long jdn = TableFirstDay(); jdn <= TableLastDay(); ++jdn, ++days) {
    const Date d = DateOfJdn(jdn);
    const std::optional<LunarDate> lunar = LunarDateOf(d.year, d.month, d.day);
    ASSERT_TRUE(lunar.has_value()) << Text(d);
    ASSERT_EQ(RokuyoIndexOf(*lunar), RokuyoIndex(d.year, d.month, d.day)) << Text(d);
  }
  EXPECT_EQ(days, 9862);  // 27 years, 7 of them leap years
}

TEST(LunisolarCalendar, GivesKnownDatesOutsideTheTable) {
  struct Case {
    Date date;
    LunarDate lunar;
  } cases[] = {
      {{1900, 1, 31}, {1, false, 1}},
      {{1984, 11, 23}, {10, true, 1}},
      {{2023, 1, 22}, {1, false, 1}},
      {{2023, 1, 21}, {12, false, 30}},
      {{2023, 3, 22}, {2, true, 1}},
      {{2024, 2, 10}, {1, false, 1}},
      {{2025, 1, 29}, {1, false, 1}},
      {{2025, 7, 25}, {6, true, 1}},
      {{2026, 2, 17}, {1, false, 1}},
      // 2033-2034: the leap month follows the 11th month of 2033.
      {{2033, 8, 25}, {8, false, 1}},
      {{2033, 11, 22}, {11, false, 1}},
      {{2033, 12, 22}, {11, true, 1}},
      {{2034, 1, 20}, {12, false, 1}},
      {{2034, 2, 19}, {1, false, 1}},
      {{2034, 3, 20}, {2, false, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LunarDateOf(c.date.year, c.date.month, c.date.day), c.lunar) << Text(c.date);
  }
  // The whole range has dates; outside it and for impossible dates there are none.
  EXPECT_TRUE(LunarDateOf(kLunisolarFirstYear, 1, 1).has_value());
  EXPECT_TRUE(LunarDateOf(kLunisolarLastYear, 12, 31).has_value());
  const Date none[] = {{1899, 12, 31}, {2101, 1, 1}, {2023, 2, 29}, {2030, 13, 1}, {2030, 4, 31}};
  for (const Date& d : none) EXPECT_FALSE(LunarDateOf(d.year, d.month, d.day)) << Text(d);
}

TEST(LunisolarCalendar, MonthsFollowOneAnotherWithSevenLeapMonthsInNineteenYears) {
  int leapMonths = 0;
  for (int y = kLunisolarFirstYear; y <= kLunisolarLastYear; ++y) {
    for (long jdn = JulianDayNumber(y, 1, 1); jdn <= JulianDayNumber(y, 12, 31); ++jdn) {
      const Date d = DateOfJdn(jdn);
      const LunarDate lunar = *LunarDateOf(d.year, d.month, d.day);
      if (lunar.day != 1 || jdn == JulianDayNumber(kLunisolarFirstYear, 1, 1)) continue;
      const Date before = DateOfJdn(jdn - 1);
      const LunarDate last = *LunarDateOf(before.year, before.month, before.day);
      // Months of 29 or 30 days, each the next number or the leap month of the one before.
      ASSERT_TRUE(last.day == 29 || last.day == 30) << Text(d);
      if (lunar.leap) {
        ++leapMonths;
        ASSERT_EQ(lunar.month, last.month) << Text(d);
        ASSERT_FALSE(last.leap) << Text(d);
      } else {
        ASSERT_EQ(lunar.month, last.month % 12 + 1) << Text(d);
      }
    }
  }
  // Seven leap months in nineteen years.
  EXPECT_NEAR(leapMonths, 201 * 7 / 19.0, 1.5);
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

TEST(RokuyoOfDay, ComesFromTheSkyOutsideTheTable) {
  struct Case {
    Date date;
    const char* name;
  } cases[] = {
      {{1993, 12, 31}, "大安"}, {{2021, 1, 1}, "仏滅"},    // continuing the table's ends
      {{2023, 1, 22}, "先勝"},  {{2033, 12, 22}, "大安"},  // 1/1, leap 11/1
      {{1900, 1, 1}, "赤口"},   {{2100, 12, 31}, "赤口"},  // 12/1 both
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromSjis(RokuyoOfDay(c.date.year, c.date.month, c.date.day)), c.name)
        << Text(c.date);
  }
}

TEST(RokuyoOfDay, IsEmptyOutsideTheComputedYearsAndForImpossibleDates) {
  const Date cases[] = {{1899, 12, 31}, {2101, 1, 1},  {1800, 6, 1},  {2001, 2, 29},
                        {2023, 2, 29},  {2000, 0, 1},  {2000, 13, 1}, {2000, 1, 0},
                        {2000, 1, 32},  {2000, 4, 31}, {2030, 4, 31}, {2030, 0, 1}};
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
      {{2021, 1, 1}, "令和３年１月１日(金)仏滅"},
      {{1993, 12, 31}, "平成５年１２月３１日(金)大安"},
      {{1989, 1, 7}, "昭和６４年１月７日(土)仏滅"},
      {{2026, 12, 20}, "令和８年１２月２０日(日)仏滅"},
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
  EXPECT_EQ(Utf8FromSjis(line), "令和８年１２月２０日(日)仏滅");
}

}  // namespace
}  // namespace zolt
