// Regional settings: read once, from the [intl] section of the file named by ZOLT_WININI
// when set, else derived from the process locale (Japanese locale -> Japanese defaults).
#pragma once

#include <string>

#include "platform/clock.h"

namespace zolt {

struct RegionalSettings {
  int iTime = 0;             // 0 12-hour clock, 1 24-hour clock
  int iTLZero = 0;           // non-zero: hour always two digits
  int iTimePrefix = 0;       // non-zero: am/pm text in front of the time
  std::string s1159 = "am";  // Shift-JIS
  std::string s2359 = "pm";
  std::string sTime = ":";
  std::string sShortDate = "m/d/yy";
  std::string sDate = "/";
};

// Whether a locale name as the environment gives it ("ja_JP.UTF-8", "ja") is Japanese.
bool IsJapaneseLocale(const std::string& locale);
// Whether the locale of the program's messages (LC_ALL, then LC_MESSAGES, then LANG) is
// Japanese.
bool MessagesInJapanese();

// The settings in force (loaded at first use).
const RegionalSettings& Regional();
// Reloads from the environment (ZOLT_WININI, locale); tests use SetRegionalForTest.
void ReloadRegional();
void SetRegionalForTest(const RegionalSettings& settings);

// The long time T: hour (leading zero only with iTLZero), sTime, two-digit minutes, sTime,
// two-digit seconds, and with iTime 0 the am/pm text (after one blank, or in front with
// iTimePrefix followed by one blank).
std::string LongTimeText(const LocalDateTime& t, const RegionalSettings& r = Regional());
// The short date by sShortDate (d, dd, m, mm, yy, yyyy; the separator sDate).
std::string ShortDateText(const LocalDateTime& t, const RegionalSettings& r = Regional());

}  // namespace zolt
