/*
 * Works out the lunar date of a civil day from the positions of the moon and the sun. MonthsAround
 * finds the new moons around a year, turns them into Japanese calendar days, takes the sun's
 * longitude at the start of those days, and numbers the months from the winter solstices, adding a
 * leap month where 13 months lie between two of them. LunarDateOf then looks up the month that
 * contains the day. The astronomical functions use dynamical time; JstDayOf and JstMidnight
 * convert between it and Japanese civil days. The month lists are kept per year behind a mutex.
 */
#include "bar/lunisolar.h"

#include <cmath>
#include <iterator>
#include <map>
#include <mutex>
#include <numbers>
#include <vector>

#include "platform/clock.h"

namespace zolt {

namespace lunisolar {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// Noon on 1 January 2000, the zero point of the time variables in the series.
constexpr double kJ2000 = 2451545.0;
constexpr double kJstOffsetDays = 9.0 / 24.0;
constexpr int64_t kJdnOfUnixEpoch = 2440588;  // 1970-01-01

double Sin(double degrees) {
  return std::sin(degrees * kDegree);
}

// fmod keeps the sign of its argument, so -30 stays -30 and needs the added turn to become 330.
double Normalized(double degrees) {
  const double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// One periodic term A cos(B + C tau) of VSOP87 (A in 1e-8 rad, tau in Julian millennia).
struct Term {
  double a, b, c;
};

// The earth's heliocentric ecliptic longitude, series L0..L5 as truncated by Meeus (App. III).
constexpr Term kL0[] = {
    {175347046, 0, 0},
    {3341656, 4.6692568, 6283.0758500},
    {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},
    {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},
    {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},
    {1199, 1.1096, 1577.3435},
    {990, 5.233, 5884.927},
    {902, 2.045, 26.298},
    {857, 3.508, 398.149},
    {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},
    {492, 4.205, 775.523},
    {357, 2.920, 0.067},
    {317, 5.849, 11790.629},
    {284, 1.899, 796.298},
    {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},
    {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},
    {202, 2.458, 6069.777},
    {156, 0.833, 213.299},
    {132, 3.411, 2942.463},
    {126, 1.083, 20.775},
    {115, 0.645, 0.980},
    {103, 0.636, 4694.003},
    {102, 0.976, 15720.839},
    {102, 4.267, 7.114},
    {99, 6.21, 2146.17},
    {98, 0.68, 155.42},
    {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},
    {85, 3.67, 71430.70},
    {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},
    {74, 3.50, 3154.69},
    {74, 4.68, 801.82},
    {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},
    {57, 2.78, 6286.60},
    {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},
    {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},
    {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},
    {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},
    {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},
    {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
// The series from here on are the factors of tau, tau squared and so on up to the fifth power. The
// first term is the mean motion: 628331966747e-8 is about 6283.32 radians in a millennium, just
// over 1000 turns.
constexpr Term kL1[] = {
    {628331966747, 0, 0},       {206059, 2.678235, 6283.075850},
    {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.40, 796.30},         {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.30},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694.00},
    {11, 0.77, 553.57},         {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},        {9, 2.70, 242.73},
    {9, 5.64, 951.72},          {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
};
constexpr Term kL2[] = {
    {52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30}, {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30}, {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0},          {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term kL5[] = {{1, 3.14, 0}};

// The array size is deduced, so terms can be added or dropped without keeping a count. The sum is
// still in units of 1e-8 radian.
template <std::size_t N>
double Series(const Term (&terms)[N], double tau) {
  double sum = 0;
  for (const Term& t : terms) sum += t.a * std::cos(t.b + t.c * tau);
  return sum;
}

}  // namespace

// Meeus' method for the moment of a new moon, in dynamical time. kInt counts lunations from the
// new moon of 6 January 2000, negative before it. A polynomial gives the mean new moon, and
// periodic terms in days then correct it by up to some hours, enough to change the calendar day.
double NewMoonJde(int kInt) {
  const double k = kInt;
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double jde =
      2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  // Scales the terms that contain the sun's mean anomaly m, because the eccentricity of the
  // earth's orbit slowly changes: once for m, squared for 2m.
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  // The angles m, mp, f and om are in degrees and may run to many turns; they go straight into
  // Sin, so no reduction is needed.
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
  // Small further corrections: angle at k = 0 in degrees, its growth per lunation, and amplitude
  // in days. The first row alone has an extra term in t2, added in the loop, so it must stay
  // first.
  static constexpr double kPlanetary[14][3] = {
      {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
      {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
      {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
      {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
      {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
  };
  for (int i = 0; i < 14; ++i) {
    const double arg = kPlanetary[i][0] + kPlanetary[i][1] * k - (i == 0 ? 0.009173 * t2 : 0.0);
    c += kPlanetary[i][2] * Sin(arg);
  }
  return jde + c;
}

double SunApparentLongitude(double jde) {
  const double tau = (jde - kJ2000) / 365250.0;
  const double t = tau * 10;  // Julian centuries
  // Nested multiplication by tau evaluates the powers without computing them separately. Dividing
  // by 1e8 gives radians and by kDegree degrees; the value can be many turns and is reduced at the
  // very end.
  const double l =
      (Series(kL0, tau) +
       tau *
           (Series(kL1, tau) +
            tau * (Series(kL2, tau) +
                   tau * (Series(kL3, tau) + tau * (Series(kL4, tau) + tau * Series(kL5, tau)))))) /
      1e8 / kDegree;
  // Geocentric, in the FK5 frame (-0.09033").
  double lambda = l + 180.0 - 0.09033 / 3600;
  // Nutation in longitude (Meeus ch. 22, to half a second of arc).
  const double om = 125.04452 - 1934.136261 * t;
  // Mean longitudes of the sun and the moon, in degrees. The nutation amplitudes are seconds of
  // arc, hence the division by 3600 before they are added.
  const double lSun = 280.4665 + 36000.7698 * t;
  const double lMoon = 218.3165 + 481267.8813 * t;
  lambda +=
      (-17.20 * Sin(om) - 1.32 * Sin(2 * lSun) - 0.23 * Sin(2 * lMoon) + 0.21 * Sin(2 * om)) / 3600;
  // Aberration, -20.4898" / R with the earth's distance R in astronomical units.
  const double m = 357.52911 + 35999.05029 * t;
  // The distance stays within about 2 percent of 1, so the aberration is always close to -20.5
  // seconds of arc.
  const double r =
      1.000140 - 0.016708 * std::cos(m * kDegree) - 0.000139 * std::cos(2 * m * kDegree);
  lambda -= 20.4898 / r / 3600;
  return Normalized(lambda);
}

// Dynamical time minus universal time in seconds, for a decimal year, from polynomials fitted to
// separate periods. Each has its own origin year, so a limit cannot be moved without changing the
// fit. For 2010 the result is 62.92 + 3.22 + 0.56, about 66.7 seconds.
double DeltaTSeconds(double y) {
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
           0.000197 * t * t * t * t;
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
           0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (y - 1820) / 100;
  return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

namespace {

double YearOf(double jde) {
  // An average year length is precise enough here, because the correction looked up with it
  // changes very little within a few days.
  return 2000.0 + (jde - kJ2000) / 365.25;
}

}  // namespace

int64_t JstDayOf(double jde) {
  // Julian dates change at noon: the added half day moves the change to midnight and the nine
  // hours move it to Japanese time. The new moon of 17 July 2004 at 11:24 UT is 2453203.975;
  // adding 0.875 gives 2453204.85, and the floor 2453204 is the number of 17 July.
  const double ut = jde - DeltaTSeconds(YearOf(jde)) / 86400.0;
  return static_cast<int64_t>(std::floor(ut + kJstOffsetDays + 0.5));
}

double JstMidnight(int64_t jdn) {
  // The way back from JstDayOf: day 2453204 begins at 2453203.125 UT, which is 15:00 on the day
  // before. The time difference is then added, since the sun's longitude is asked for in dynamical
  // time.
  const double ut = static_cast<double>(jdn) - 0.5 - kJstOffsetDays;
  return ut + DeltaTSeconds(YearOf(ut)) / 86400.0;
}

int64_t JulianDayNumber(int year, int month, int day) {
  return DaysFromCivil(year, month, day) + kJdnOfUnixEpoch;
}

}  // namespace lunisolar

namespace {

using namespace lunisolar;

// A leap month carries the number of the month before it, so number and leap together identify a
// month.
struct Month {
  int64_t firstDay;  // JDN
  int number;
  bool leap;
};

// The months that begin from the 11th month of year - 1 up to the 11th month of year + 1 (its
// first day closing the list): every day of the year lies in one of them.
std::vector<Month> MonthsAround(int year) {
  // New moons from October of year - 1 to February of year + 2.
  const double from = static_cast<double>(JulianDayNumber(year - 1, 10, 1));
  const double to = static_cast<double>(JulianDayNumber(year + 2, 2, 1));
  // Starts from the mean new moon at or before from. True new moons stray from the mean by less
  // than a day, so none after from is skipped, and one too early is dropped in the loop. For 2004
  // this gives 46, a new moon in late September 2003, so 47 is the first kept. The floor matters
  // before 2000, where a plain cast would round up.
  const int k0 = static_cast<int>(std::floor((from - 2451550.1) / 29.530588861));
  std::vector<int64_t> starts;
  for (int k = k0;; ++k) {
    const double jde = NewMoonJde(k);
    if (jde > to) break;
    if (jde >= from) starts.push_back(JstDayOf(jde));
  }
  // The sun's longitude at the beginning of each month, unwrapped so that it only grows; month
  // i holds the principal terms (multiples of 30 degrees) in (30 floor(u_i / 30), u_{i+1}].
  std::vector<double> u(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // Midnight at the start of the day is used, not the moment of the new moon: a principal term
    // later on that same day belongs to the month beginning then.
    u[i] = SunApparentLongitude(JstMidnight(starts[i]));
    if (i > 0) {
      while (u[i] < u[i - 1]) u[i] += 360;
    }
  }
  // Needs a following month, so i + 1 must be a valid index. From 275 to 304 degrees the count is
  // 10 - 9 = 1; from 301 to 329.5 it is 10 - 10 = 0, which makes the month a candidate for the
  // leap month.
  const auto termsIn = [&](std::size_t i) {
    return static_cast<int>(std::floor(u[i + 1] / 30) - std::floor(u[i] / 30));
  };
  // Steps through the multiples of 30 degrees reached in the month. Unwrapped longitudes pass 360,
  // so the multiple is reduced modulo 12: 630 degrees is multiple 21, and 21 % 12 = 9 is a
  // solstice again.
  const auto holdsWinterSolstice = [&](std::size_t i) {
    for (int j = static_cast<int>(std::floor(u[i] / 30)) + 1; j <= std::floor(u[i + 1] / 30); ++j) {
      if (((j % 12) + 12) % 12 == 9) return true;  // 270 degrees
    }
    return false;
  };
  // Indices of the months that hold a winter solstice, which are by rule the 11th months. The last
  // start is left out, having no next longitude to compare with.
  std::vector<std::size_t> elevenths;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    if (holdsWinterSolstice(i)) elevenths.push_back(i);
  }
  std::vector<Month> months;
  for (std::size_t s = 0; s + 1 < elevenths.size(); ++s) {
    const std::size_t a = elevenths[s], b = elevenths[s + 1];
    // Zero can stand for none because the search below begins at a + 1, which is at least 1.
    std::size_t leap = 0;  // none
    // With 12 months between the solstices there is no leap month, even if one of them lacks a
    // principal term. With 13, the first month lacking one is taken and the search stops.
    if (b - a == 13) {
      for (std::size_t j = a + 1; j < b && leap == 0; ++j) {
        if (termsIn(j) == 0) leap = j;
      }
    }
    int number = 11;
    for (std::size_t j = a; j < b; ++j) {
      // The leap month keeps the number before it, and 12 is followed by 1. In 2004 the month from
      // 20 February is the 2nd, the one from 21 March the leap 2nd, and the next the 3rd.
      if (j != a && j != leap) number = number % 12 + 1;
      months.push_back({starts[j], number, j == leap});
    }
  }
  // This last entry is an end mark: its first day bounds the month before it, and LunarDateOf
  // never returns it.
  if (!elevenths.empty()) months.push_back({starts[elevenths.back()], 11, false});
  return months;
}

bool IsValidDate(int year, int month, int day) {
  // The month is checked before it is passed to DaysInMonth, so that call sees 1 to 12 only.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Months of a year, worked out once.
const std::vector<Month>& CachedMonthsAround(int year) {
  static std::mutex mutex;
  static std::map<int, std::vector<Month>> cache;
  // The lock is held while a missing year is worked out, so two threads never compute it twice,
  // though others wait. The returned reference stays usable after the lock is gone because map
  // entries keep their place and are neither changed nor removed.
  const std::lock_guard lock(mutex);
  auto it = cache.find(year);
  if (it == cache.end()) it = cache.emplace(year, MonthsAround(year)).first;
  return it->second;
}

}  // namespace

std::optional<LunarDate> LunarDateOf(int year, int month, int day) {
  // Checked before the cache is touched, so the cache cannot grow beyond the supported years.
  if (year < kLunisolarFirstYear || year > kLunisolarLastYear || !IsValidDate(year, month, day)) {
    return std::nullopt;
  }
  const int64_t jdn = JulianDayNumber(year, month, day);
  const std::vector<Month>& months = CachedMonthsAround(year);
  // Stops one short of the end because each month is bounded by the first day of the next. 20 June
  // 2004 falls in the month that began on 18 June, giving day 2 + 1 = 3 of the 5th month.
  for (std::size_t i = 0; i + 1 < months.size(); ++i) {
    if (jdn >= months[i].firstDay && jdn < months[i + 1].firstDay) {
      return LunarDate{months[i].number, months[i].leap,
                       static_cast<int>(jdn - months[i].firstDay) + 1};
    }
  }
  return std::nullopt;  // not reached: the months span the year
}

}  // namespace zolt
