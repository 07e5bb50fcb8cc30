// The Japanese lunisolar calendar (旧暦) worked out from the sky: months begin on the day (in
// Japan Standard Time) of a new moon, and are numbered by the principal solar terms they hold.
// Display-free; used for the rokuyo of the date line where no table covers the year.
#pragma once

#include <cstdint>
#include <optional>

namespace zolt {

// Years the computation is made for.
inline constexpr int kLunisolarFirstYear = 1900;
inline constexpr int kLunisolarLastYear = 2100;

struct LunarDate {
  int month = 1;      // 1..12
  bool leap = false;  // a leap month, carrying the number of the month before it
  int day = 1;        // 1..30

  bool operator==(const LunarDate&) const = default;
};

// The lunisolar date of a Gregorian date, or nothing outside kLunisolarFirstYear ..
// kLunisolarLastYear or for an impossible date.
//
// The month holding the winter solstice is the 11th. Between two such months there are 12 or
// 13 months; with 13, the first month without a principal term is the leap month. (That is the
// rule the calendar makers of Japan settled on for 2033-2034, where the older rule of four
// fixed months cannot be kept: it gives a leap 11th month in 2033; in every other year of the
// range both rules agree.)
std::optional<LunarDate> LunarDateOf(int year, int month, int day);

// The rokuyo index of a lunisolar date, as the order of RokuyoNames (0 大安 .. 5 仏滅): the first
// of the 1st and 7th months is 先勝, and the index grows by one a day within a month.
inline int RokuyoIndexOf(const LunarDate& date) {
  return (date.month + date.day) % 6;
}

// The astronomy behind it, open for tests. Times are Julian Ephemeris Days (TT).
namespace lunisolar {

// New moon number k; k = 0 is the new moon of 6 January 2000 (mean phase with the periodic
// terms of Meeus, "Astronomical Algorithms", ch. 49; within seconds of the true instant).
double NewMoonJde(int k);

// The sun's apparent geocentric longitude in degrees, 0 <= result < 360 (VSOP87 as truncated
// by Meeus, FK5 correction, nutation and aberration; about a second of arc).
double SunApparentLongitude(double jde);

// TT - UT in seconds for a (fractional) year (Espenak and Meeus' expressions).
double DeltaTSeconds(double year);

// The Julian Day Number of the day in Japan Standard Time (UT + 9 h) that holds the instant.
int64_t JstDayOf(double jde);
// The instant at which JST day jdn begins.
double JstMidnight(int64_t jdn);

// Julian Day Number of a Gregorian date.
int64_t JulianDayNumber(int year, int month, int day);

}  // namespace lunisolar

}  // namespace zolt
