/*
 * Keeps one process-wide set of regional settings and formats times and dates by it. Regional
 * loads the set on its first call, from the profile file that ZOLT_WININI names or else by the
 * locale. The mutex guards both the set and its loaded flag; reloading or setting it for a test
 * also raises the flag, so a later Regional call does not load over it.
 */
#include "platform/regional.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/files.h"
#include "platform/profile_file.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

std::mutex regionalMutex;
bool loaded = false;
RegionalSettings current;

// The locale of one category: LC_ALL, then the category's variable, then LANG.
std::string LocaleName(const char* category) {
  // An empty variable counts as unset: with LC_ALL="" and LC_TIME="ja_JP.UTF-8" the result is
  // "ja_JP.UTF-8", whatever LANG holds.
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

RegionalSettings JapaneseDefaults() {
  RegionalSettings r;
  r.iTime = 1;
  r.iTLZero = 0;
  r.s1159 = Sjis("午前");
  r.s2359 = Sjis("午後");
  r.sTime = ":";
  r.sShortDate = "yy/MM/dd";
  r.sDate = "/";
  return r;
}

// Keys missing from the file take the struct's defaults, not the Japanese ones, even under a
// Japanese locale.
RegionalSettings FromIntlSection(const ProfileFile& file) {
  RegionalSettings defaults;
  RegionalSettings r;
  const std::string intl = "intl";
  r.iTime = file.ReadInteger(intl, "iTime", defaults.iTime);
  r.iTLZero = file.ReadInteger(intl, "iTLZero", defaults.iTLZero);
  r.iTimePrefix = file.ReadInteger(intl, "iTimePrefix", defaults.iTimePrefix);
  r.s1159 = file.ReadString(intl, "s1159", defaults.s1159);
  r.s2359 = file.ReadString(intl, "s2359", defaults.s2359);
  r.sTime = file.ReadString(intl, "sTime", defaults.sTime);
  r.sShortDate = file.ReadString(intl, "sShortDate", defaults.sShortDate);
  r.sDate = file.ReadString(intl, "sDate", defaults.sDate);
  return r;
}

RegionalSettings LoadFromEnvironment() {
  if (const char* wininiPath = std::getenv("ZOLT_WININI"); wininiPath && *wininiPath) {
    return FromIntlSection(ProfileFile(SjisPath(wininiPath)));
  }
  if (IsJapaneseLocale(LocaleName("LC_TIME"))) return JapaneseDefaults();
  return RegionalSettings{};
}

std::string Number(int value, bool twoDigits) {
  char text[16];
  std::snprintf(text, sizeof text, twoDigits ? "%02d" : "%d", value);
  return text;
}

}  // namespace

bool IsJapaneseLocale(const std::string& locale) {
  return locale == "ja" || locale.rfind("ja_", 0) == 0 || locale.rfind("ja.", 0) == 0;
}

bool MessagesInJapanese() {
  return IsJapaneseLocale(LocaleName("LC_MESSAGES"));
}

const RegionalSettings& Regional() {
  std::lock_guard lock(regionalMutex);
  if (!loaded) {
    current = LoadFromEnvironment();
    loaded = true;
  }
  return current;
}

void ReloadRegional() {
  // Loaded before the lock is taken, so that callers of Regional do not wait for the file to be
  // read.
  RegionalSettings fresh = LoadFromEnvironment();
  std::lock_guard lock(regionalMutex);
  current = std::move(fresh);
  loaded = true;
}

void SetRegionalForTest(const RegionalSettings& settings) {
  std::lock_guard lock(regionalMutex);
  current = settings;
  loaded = true;
}

std::string LongTimeText(const LocalDateTime& t, const RegionalSettings& r) {
  int hour = t.hour;
  if (r.iTime == 0) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::string text = Number(hour, r.iTLZero != 0) + r.sTime + Number(t.minute, true) + r.sTime +
                     Number(t.second, true);
  if (r.iTime != 0) return text;
  // Chosen by the unreduced hour: 00:05:09 gives "12:05:09 am" with the default settings, and
  // 12:05:09 gives "12:05:09 pm".
  const std::string& amPm = t.hour < 12 ? r.s1159 : r.s2359;
  return r.iTimePrefix != 0 ? amPm + " " + text : text + " " + amPm;
}

// Letters: d (day), dd (two-digit day), M or m (month), MM or mm (two-digit month), y or yy
// (two-digit year), yyy or yyyy (four-digit year); a longer run of d or M counts as two.
// "/" stands for sDate; every other byte is copied.
std::string ShortDateText(const LocalDateTime& t, const RegionalSettings& r) {
  const std::string& format = r.sShortDate;
  std::string text;
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    // A two-byte character is copied whole, since its second byte can have the value of a format
    // letter or of another ASCII character.
    if (IsLeadByte(c) && i + 1 < format.size()) {
      text.append(format, i, 2);
      i += 2;
      continue;
    }
    char letter = AsciiLower(c);
    if (letter != 'd' && letter != 'm' && letter != 'y') {
      if (c == '/') {
        text += r.sDate;
      } else {
        text += c;
      }
      ++i;
      continue;
    }
    // Upper and lower case count as one run, so "Mm" is a two-digit month.
    std::size_t run = 1;
    while (i + run < format.size() && AsciiLower(format[i + run]) == letter) ++run;
    i += run;
    if (letter == 'd') {
      text += Number(t.day, run >= 2);
    } else if (letter == 'm') {
      text += Number(t.month, run >= 2);
    } else if (run <= 2) {
      // The second remainder keeps a negative year in 0 to 99: -5 gives 95, while 2005 gives "05".
      text += Number(((t.year % 100) + 100) % 100, true);
    } else {
      text += Number(t.year, false);
    }
  }
  return text;
}

}  // namespace zolt
