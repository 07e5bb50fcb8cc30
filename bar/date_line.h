// The date line of the bar: today's date in the Japanese era style with full-width digits,
// the weekday and the day's rokuyo, all as Shift-JIS bytes.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/sjis.h"

namespace zolt {

// Years covered by RokuyoTable; the other years of kLunisolarFirstYear .. kLunisolarLastYear
// (bar/lunisolar.h) have their rokuyo worked out from the sky.
inline constexpr int kRokuyoFirstYear = 1994;
inline constexpr int kRokuyoLastYear = 2020;

// "ﾀｼｶﾄﾏﾌ": six half-width katakana bytes; the position of a letter is a rokuyo index.
const SjisText& RokuyoInitials();

// By index: 0 大安, 1 赤口, 2 先勝, 3 友引, 4 先負, 5 仏滅 (4 bytes each). Within a month of the
// lunisolar calendar the index grows by one a day, wrapping from 5 to 0.
const std::array<SjisText, 6>& RokuyoNames();

// One text of 48 bytes a year (kRokuyoFirstYear first): the four-byte code of month m at
// bytes 4(m-1) .. 4m-1. A code is "initial, two digits, initial" (the rokuyo of the 1st, the
// day n on which a lunar month begins, the rokuyo of day n) or "initial, X, initial, initial"
// (changes on the 2nd and on the 31st).
const std::vector<SjisText>& RokuyoTable();

// The four bytes of the code for year and month, or empty outside the table.
std::string_view RokuyoCode(int year, int month);

// The rokuyo name of the day: from RokuyoTable in its years, else from the lunisolar calendar;
// empty outside kLunisolarFirstYear .. kLunisolarLastYear and for an impossible date.
SjisText RokuyoOfDay(int year, int month, int day);

// n in full-width digits without leading zeros ("０" for 0); a negative n gets a full-width
// minus in front.
SjisText FullWidthNumber(int n);

// The era of the date and its year, e.g. "令和８年", "平成元年".
SjisText EraYearText(int year, int month, int day);

// The date line for the clock's current date (Now()).
SjisText DateLineText();
// The date line for the given date; the time and dayOfWeek fields are not used (the weekday is
// worked out from the date).
SjisText DateLineText(const LocalDateTime& date);

}  // namespace zolt
