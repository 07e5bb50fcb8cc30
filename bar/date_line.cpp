/*
 * Builds the Shift-JIS date line by joining era year, month, day, weekday and rokuyo. The rokuyo
 * comes from a compact table of month codes in the table's years and from the computed lunisolar
 * calendar in the others; both ways end in an index into RokuyoNames. Texts are converted to
 * Shift-JIS once, in function-local statics, and pieces are then cut out by byte position, so the
 * fixed byte widths of the characters matter throughout. A day without a rokuyo yields an empty
 * text, and the line then simply ends after the weekday.
 */
#include "bar/date_line.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bar/lunisolar.h"

namespace zolt {

namespace {

// One year of codes, month 1 first, in half-width katakana with a space between months;
// converted to bytes once.
struct TableRow {
  int year;
  std::string_view codes;
};

// June 2004 reads ﾀ18ﾀ: the lunar month beginning on 18 June 2004 is the 5th, whose first day
// is 大安, and only that letter continues into 1 July (ｼ) and on into August (ﾏ).
// July 2004 is ｼ17ｼ: the 6th lunar month began on 17 July 2004 (new moon 20:24 JST), and its
// first day is 赤口.
constexpr TableRow kRows[] = {
    {1994, "ｼ12ｼ ﾄ10ｶ ﾄ12ﾄ ﾌ11ﾏ ﾀ11ﾌ ｶ09ﾀ ﾏ09ｼ ﾀ07ｶ ﾄ06ﾄ ﾏ05ﾏ ｼ03ﾌ ﾄ03ﾀ"},
    {1995, "ｼ31ｶ ﾄ29ﾄ ﾄ31ﾏ ﾌ30ﾌ ﾀ29ﾀ ﾄ28ｼ ﾏ28ｶ ﾀ26ﾄ ﾄ25ﾄ ﾄ24ﾏ ﾀ23ﾌ ｼ22ﾀ"},
    {1996, "ﾏ20ｼ ｼ19ｶ ｼ19ﾄ ﾏ18ﾏ ﾌ17ﾌ ｶ16ﾀ ﾄ16ｼ ﾌ14ｶ ｶ13ﾄ ﾄ12ﾏ ﾀ11ﾌ ｼ11ﾀ"},
    {1997, "ﾄ09ｼ ﾀ08ｶ ﾌ09ﾄ ｶ07ﾏ ﾏ07ﾌ ﾀ05ﾀ ｶ05ｼ ﾏ03ｶ ｼ02ﾄ ｶXﾏﾌ ﾀ30ﾀ ｼ30ｼ"},
    {1998, "ﾄ28ｶ ﾀ27ﾄ ﾌ28ﾏ ｶ26ﾌ ﾏ26ﾀ ﾀ24ﾀ ｼ23ｼ ﾏ22ｶ ﾀ21ﾄ ｼ20ﾏ ﾏ19ﾌ ﾌ19ﾀ"},
    {1999, "ｼ18ｼ ﾄ16ｶ ﾄ18ﾄ ﾌ16ﾏ ｼ15ﾌ ﾏ14ﾀ ﾌ13ｼ ｶ11ｶ ﾌ10ﾄ ﾀ09ﾏ ﾄ08ﾌ ﾏ08ﾀ"},
    {2000, "ﾀ07ｼ ｶ05ｶ ﾄ06ﾄ ﾌ05ﾏ ﾀ04ﾌ ﾄ02ﾀ ﾌXｼｶ ﾄ29ﾄ ﾀ28ﾏ ｼ27ﾌ ﾏ26ﾀ ﾌ26ｼ"},
    {2001, "ｼ24ｶ ﾏ23ﾄ ﾄ25ﾏ ﾌ24ﾌ ﾀ23ﾌ ｶ21ﾀ ﾏ21ｼ ﾀ19ｶ ﾄ17ﾄ ﾌ17ﾏ ｼ15ﾌ ﾄ15ﾀ"},
    {2002, "ﾌ13ｼ ｶ12ｶ ｼ14ﾄ ﾄ13ﾏ ﾏ12ﾌ ｼ11ﾀ ｶ10ｼ ﾌ09ｶ ｼ07ﾄ ﾄ06ﾏ ﾀ05ﾌ ｼ04ﾀ"},
    {2003, "ﾏ03ｼ ｶ01ｶ ﾀ03ﾄ ｶ02ﾏ ﾌ31ﾀ ｼ30ｼ ｶ29ｶ ﾌ28ﾄ ｼ26ﾏ ﾄ25ﾌ ﾀ24ﾀ ｼ23ｼ"},
    {2004, "ﾏ22ｶ ﾀ20ﾄ ｼ21ﾄ ｶ19ﾏ ﾏ19ﾌ ﾀ18ﾀ ｼ17ｼ ﾏ16ｶ ﾀ14ﾄ ｶ14ﾏ ﾏ12ﾌ ﾀ12ﾀ"},
    {2005, "ｶ10ｼ ﾌ09ｶ ﾏ10ﾄ ｼ09ﾏ ｶ08ﾌ ﾌ07ﾀ ﾀ06ｼ ﾄ05ｶ ﾌ04ﾄ ﾀ03ﾏ ﾄ02ﾌ ﾏXﾀｼ"},
    {2006, "ｶ29ｶ ﾌ28ﾄ ﾏ29ﾏ ｼ28ﾌ ｶ27ﾀ ﾌ26ｼ ﾀ25ｶ ﾄ24ｶ ﾏ22ﾄ ﾀ22ﾏ ｶ21ﾌ ﾄ20ﾀ"},
    {2007, "ﾀ19ｼ ｶ18ｶ ｼ19ﾄ ﾏ17ﾏ ﾀ17ﾌ ｶ15ﾀ ﾏ14ｼ ｼ13ｶ ﾄ11ﾄ ﾌ11ﾏ ｼ10ﾌ ｶ10ﾀ"},
    {2008, "ﾏ08ｼ ｼ07ｶ ｼ08ﾄ ﾄ06ﾏ ﾌ05ﾌ ｶ04ﾀ ﾄ03ｼ ｶ31ﾄ ﾏ29ﾏ ﾀ29ﾌ ｶ28ﾀ ﾄ27ｼ"},
    {2009, "ﾀ26ｶ ｶ25ﾄ ｼ27ﾏ ﾄ25ﾌ ﾌ24ﾀ ｶ23ﾀ ｶ22ｼ ﾌ20ｶ ｶ19ﾄ ﾄ18ﾏ ﾀ17ﾌ ｼ16ﾀ"},
    {2010, "ﾏ15ｼ ﾀ14ｶ ﾌ16ﾄ ｼ14ﾏ ﾄ14ﾌ ﾌ12ﾀ ｼ12ｼ ﾄ10ｶ ﾀ08ﾄ ｶ08ﾏ ﾏ06ﾌ ﾀ06ﾀ"},
    {2011, "ｶ04ｼ ﾌ03ｶ ﾏ05ﾄ ﾀ03ﾏ ｶ03ﾌ ﾏ02ﾀ ｼ31ｶ ﾄ29ﾄ ﾀ27ﾏ ｶ27ﾌ ﾏ25ﾀ ﾀ25ｼ"},
    {2012, "ｶ23ｶ ﾌ22ﾄ ﾌ22ﾏ ｶ21ﾏ ｶ21ﾌ ﾏ20ﾀ ﾌ19ｼ ｶ18ｶ ﾏ16ﾄ ﾀ15ﾏ ﾄ14ﾌ ﾏ13ﾀ"},
    {2013, "ｼ12ｼ ﾄ10ｶ ﾄ12ﾄ ﾌ10ﾏ ｼ10ﾌ ﾄ09ﾀ ﾏ08ｼ ｼ07ｶ ﾄ05ﾄ ﾌ05ﾏ ｼ03ﾌ ﾄ03ﾀ"},
    {2014, "ｼ31ｶ ﾄ01ﾄ ﾄ31ﾏ ﾌ29ﾌ ｼ29ﾀ ﾄ27ｼ ﾌ27ｶ ｼ25ﾄ ﾏ24ﾏ ﾌ24ﾏ ﾀ22ﾌ ｶ22ﾀ"},
    {2015, "ﾏ20ｼ ｼ19ｶ ﾀ20ﾄ ﾄ19ﾏ ﾏ18ﾌ ｼ16ﾀ ﾄ16ｼ ﾌ14ｶ ｶ13ﾄ ﾄ13ﾏ ﾌ12ﾌ ﾀ11ﾀ"},
    {2016, "ﾄ10ｼ ﾌ08ｶ ﾀ09ﾄ ｶ07ﾏ ﾏ07ﾌ ﾀ05ﾀ ｶ04ｼ ﾌ03ｶ ﾄ01ﾄ ﾏ31ﾌ ﾀ29ﾀ ｶ29ｼ"},
    {2017, "ﾏ28ｶ ﾀ26ﾄ ﾀ28ﾏ ｶ26ﾌ ﾏ26ﾀ ﾀ24ﾀ ｼ23ｼ ﾏ22ｶ ﾀ20ﾄ ｶ20ﾏ ﾏ18ﾌ ﾀ18ﾀ"},
    {2018, "ｶ17ｼ ﾏ16ｶ ﾄ17ﾄ ﾀ16ﾏ ｼ15ﾌ ﾏ14ﾀ ﾌ13ｼ ｶ11ｶ ﾌ10ﾄ ﾀ09ﾏ ﾄ08ﾌ ﾏ07ﾀ"},
    {2019, "ｼ06ｼ ﾄ05ｶ ｶ07ﾄ ﾏ05ﾏ ﾀ05ﾌ ｶ03ﾀ ﾏ03ｼ ｶ30ﾄ ﾌ29ﾏ ﾀ28ﾌ ﾄ27ﾀ ﾏ26ｼ"},
    {2020, "ｼ25ｶ ﾄ24ﾄ ﾄ24ﾏ ﾀ23ﾌ ｼ23ﾌ ｶ21ﾀ ﾏ21ｼ ﾀ19ｶ ﾄ17ﾄ ﾌ17ﾏ ｼ15ﾌ ﾄ15ﾀ"},
};
// Checked at compile time because RokuyoCode finds a row by year - kRokuyoFirstYear and does not
// look at the row's own year: a missing, doubled or misplaced row would shift the years after it.
constexpr bool RowsCoverTheYears() {
  int year = kRokuyoFirstYear;
  for (const TableRow& row : kRows) {
    if (row.year != year++) return false;
  }
  return year == kRokuyoLastYear + 1;
}
static_assert(RowsCoverTheYears());

// 0 Sunday .. 6 Saturday, for the proleptic Gregorian calendar.
int WeekdayOf(int year, int month, int day) {
  const int64_t days = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
  // The remainder takes the sign of the dividend, so days before 1970 need the second step. For 27
  // December 1969 days is -5: (-5 + 4) % 7 = -1, then -1 + 7 = 6, a Saturday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// The two bytes of the character at index i of a text of two-byte characters.
std::string_view TwoByteAt(const SjisText& text, int i) {
  // The result is a view into text, which must outlive it; the callers pass static texts. An index
  // past the end by more than one character would make substr throw.
  return std::string_view(text).substr(static_cast<std::size_t>(i) * 2, 2);
}

// Full-width digits of value, with a full-width minus in front of a negative one.
SjisText FullWidthDigits(long long value) {
  static const SjisText digits = Sjis("０１２３４５６７８９");
  static const SjisText minus = Sjis("－");
  const bool negative = value < 0;
  SjisText result;
  // The loop runs at least once so that 0 gives one digit. Digits of a negative value are negated
  // one at a time, because negating the whole value would overflow for the smallest long long.
  do {
    const long long digit = value % 10;
    result.insert(0, TwoByteAt(digits, static_cast<int>(negative ? -digit : digit)));
    value /= 10;
  } while (value != 0);
  if (negative) result.insert(0, minus);
  return result;
}

}  // namespace

// The order has to match RokuyoNames, since a letter's position here is used as the index there.
const SjisText& RokuyoInitials() {
  static const SjisText initials = Sjis("ﾀｼｶﾄﾏﾌ");
  return initials;
}

const std::array<SjisText, 6>& RokuyoNames() {
  static const std::array<SjisText, 6> names = {Sjis("大安"), Sjis("赤口"), Sjis("先勝"),
                                                Sjis("友引"), Sjis("先負"), Sjis("仏滅")};
  return names;
}

const std::vector<SjisText>& RokuyoTable() {
  static const std::vector<SjisText> table = [] {
    std::vector<SjisText> rows;
    for (const TableRow& row : kRows) {
      SjisText codes = Sjis(row.codes);
      // The spaces are there for reading. Without them each half-width letter, digit or X is one
      // byte, so 12 codes of 4 make the 48 bytes that RokuyoCode counts on.
      std::erase(codes, ' ');
      rows.push_back(std::move(codes));
    }
    return rows;
  }();
  return table;
}

std::string_view RokuyoCode(int year, int month) {
  if (year < kRokuyoFirstYear || year > kRokuyoLastYear || month < 1 || month > 12) return {};
  // June 2004 is row 2004 - 1994 = 10, bytes 20 to 23. The view stays valid because the table is
  // static and never changes.
  const SjisText& row = RokuyoTable()[static_cast<std::size_t>(year - kRokuyoFirstYear)];
  return std::string_view(row).substr(static_cast<std::size_t>(month - 1) * 4, 4);
}

namespace {

SjisText ComputedRokuyo(int year, int month, int day) {
  const std::optional<LunarDate> date = LunarDateOf(year, month, day);
  if (!date) return {};
  return RokuyoNames()[static_cast<std::size_t>(RokuyoIndexOf(*date))];
}

}  // namespace

SjisText RokuyoOfDay(int year, int month, int day) {
  if (year < kRokuyoFirstYear || year > kRokuyoLastYear) return ComputedRokuyo(year, month, day);
  const std::string_view code = RokuyoCode(year, month);
  // The table holds no day limits, so an impossible day has to be turned away here; the arithmetic
  // below would give a name for 31 June as well.
  if (code.size() != 4 || day < 1 || day > DaysInMonth(year, month)) return {};
  const SjisText& initials = RokuyoInitials();
  // For a letter that is not found, npos becomes -1 in the cast, which the test of start catches.
  const auto idx = [&](char c) { return static_cast<int>(initials.find(c)); };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  int start = 0;  // rokuyo index on day `from`
  int from = 1;
  // Such a month has lunar months beginning on both the 2nd and the 31st, hence three stretches.
  // July 2000 is ﾌXｼｶ: the 1st is 仏滅, the 2nd 赤口 and the 31st 先勝; the 30th counts on from the 2nd,
  // (1 + 30 - 2) % 6 = 5, 仏滅.
  if (code[1] == 'X') {
    if (day == 1) {
      start = idx(code[0]);
    } else if (day == 31) {
      start = idx(code[3]);
      from = 31;
    } else {
      start = idx(code[2]);
      from = 2;
    }
  } else if (isDigit(code[1]) && isDigit(code[2])) {
    // In June 2004 (ﾀ18ﾀ) n is 18. The 17th counts from the 1st, (0 + 17 - 1) % 6 = 4, 先負; the
    // 20th counts from the 18th, (0 + 20 - 18) % 6 = 2, 先勝.
    const int n = (code[1] - '0') * 10 + (code[2] - '0');
    if (day < n) {
      start = idx(code[0]);
    } else {
      start = idx(code[3]);
      from = n;
    }
  } else {
    return {};
  }
  if (start < 0) return {};  // a letter that is not an initial
  return RokuyoNames()[static_cast<std::size_t>((start + day - from) % 6)];
}

SjisText FullWidthNumber(int n) {
  return FullWidthDigits(n);
}

SjisText EraYearText(int year, int month, int day) {
  struct Era {
    int year, month, day;  // first day
    const char* name;
  };
  // Newest first: the search in this function stops at the first era that has begun by the date. A
  // new era goes in front, and the list of converted names has to grow with it, as both share one
  // index.
  static constexpr Era kEras[] = {
      {2019, 5, 1, "令和"},  {1989, 1, 8, "平成"},  {1926, 12, 25, "昭和"},
      {1912, 7, 30, "大正"}, {1868, 1, 25, "明治"},
  };
  static const std::array<SjisText, 5> names = {Sjis(kEras[0].name), Sjis(kEras[1].name),
                                                Sjis(kEras[2].name), Sjis(kEras[3].name),
                                                Sjis(kEras[4].name)};
  static const SjisText firstYear = Sjis("元年");
  static const SjisText yearMark = Sjis("年");
  // Dates before the first era's first day still count in it.
  std::size_t i = 0;
  while (i + 1 < std::size(kEras)) {
    const Era& e = kEras[i];
    // Compares year, then month, then day. 30 April 2019 fails against 1 May 2019 and passes
    // against 8 January 1989, giving 平成 with year 2019 - 1989 + 1 = 31.
    const bool onOrAfter =
        year != e.year ? year > e.year : (month != e.month ? month > e.month : day >= e.day);
    if (onOrAfter) break;
    ++i;
  }
  // Worked out in long long so that an extreme year cannot overflow. Dates before 1868 give zero
  // or negative era years, which are written as numbers.
  const long long eraYear = static_cast<long long>(year) - kEras[i].year + 1;
  return names[i] + (eraYear == 1 ? firstYear : FullWidthDigits(eraYear) + yearMark);
}

SjisText DateLineText(const LocalDateTime& date) {
  static const SjisText monthMark = Sjis("月");
  static const SjisText dayOpen = Sjis("日(");
  static const SjisText weekdays = Sjis("日月火水木金土");
  // For 18 June 2004 the line becomes 平成１６年６月１８日(金)大安. The brackets are single-byte characters,
  // unlike the digits and marks around them.
  SjisText line = EraYearText(date.year, date.month, date.day);
  line += FullWidthNumber(date.month);
  line += monthMark;
  line += FullWidthNumber(date.day);
  line += dayOpen;
  line += TwoByteAt(weekdays, WeekdayOf(date.year, date.month, date.day));
  line += ')';
  line += RokuyoOfDay(date.year, date.month, date.day);
  return line;
}

SjisText DateLineText() {
  // The clock is read once, so year, month and day belong to the same moment even around midnight.
  return DateLineText(Now());
}

}  // namespace zolt
