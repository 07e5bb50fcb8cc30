/*
 * Checks where the regional settings come from, a win.ini file or the locale variables, and how
 * times and dates are written with them. The loaded settings are shared by the whole process, so a
 * test that changes a variable calls ReloadRegional before it looks at Regional. LongTimeText and
 * ShortDateText use those shared settings unless the caller passes its own. The fixture starts
 * each test with the variables unset and restores both variables and settings at the end.
 */
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sjis.h"

namespace zolt {
namespace {

// Sets the variables that regional settings come from, and puts them back afterwards.
class RegionalTest : public testing::Test {
 protected:
  static constexpr const char* kNames[] = {"ZOLT_WININI", "LC_ALL", "LC_TIME", "LANG"};
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      // An unset variable is kept apart from one set to an empty text, so that TearDown can
      // restore either state. Entries follow the order of kNames, since TearDown pairs the two by
      // index.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      saved_[i] ? setenv(kNames[i], saved_[i]->c_str(), 1) : unsetenv(kNames[i]);
    }
    // Without this reload the settings of one test, also those given to SetRegionalForTest, would
    // remain for the next.
    ReloadRegional();
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

// The same day twelve hours apart: on a 12-hour clock the two differ only in the morning or
// evening mark.
const LocalDateTime kMorning{1996, 5, 23, 9, 5, 7, 0, 4};
const LocalDateTime kEvening{1996, 5, 23, 21, 5, 7, 0, 4};

TEST_F(RegionalTest, FromWinIniIntlSectionWithDefaultsForMissingKeys) {
  setenv("ZOLT_WININI", ZOLT_SOURCE_DIR "/tests/fixtures/platform/win.ini", 1);
  setenv("LANG", "ja_JP.UTF-8", 1);  // the file wins over the locale
  ReloadRegional();
  const RegionalSettings& r = Regional();
  EXPECT_EQ(r.iTime, 0);
  EXPECT_EQ(r.iTLZero, 1);
  EXPECT_EQ(r.s1159, Sjis("午前"));
  EXPECT_EQ(r.s2359, "pm");
  EXPECT_EQ(r.sTime, ":");  // sTime of another section does not count
  // With iTime 0 the hour is on a 12-hour clock and the mark follows it; iTLZero 1 makes the 9
  // into 09.
  EXPECT_EQ(LongTimeText(kMorning), "09:05:07 " + Sjis("午前"));
  EXPECT_EQ(ShortDateText(kMorning), "1996-05-23");

  setenv("ZOLT_WININI", "/nonexistent/win.ini", 1);  // a missing file: all defaults
  ReloadRegional();
  EXPECT_EQ(Regional().sShortDate, "m/d/yy");
  EXPECT_EQ(Regional().iTime, 0);
}

TEST_F(RegionalTest, FromLocale) {
  struct Case {
    const char* variable;
    const char* value;
    bool japanese;
  } cases[] = {
      {"LANG", "ja_JP.UTF-8", true},  {"LANG", "ja_JP.eucJP", true}, {"LC_TIME", "ja_JP", true},
      {"LANG", "en_US.UTF-8", false}, {"LANG", "C", false},          {"LANG", "jam", false},
  };
  for (const Case& c : cases) {
    setenv(c.variable, c.value, 1);
    ReloadRegional();
    EXPECT_EQ(Regional().sShortDate, c.japanese ? "yy/MM/dd" : "m/d/yy") << c.value;
    EXPECT_EQ(Regional().iTime, c.japanese ? 1 : 0) << c.value;
    EXPECT_EQ(Regional().s2359, c.japanese ? Sjis("午後") : "pm") << c.value;
    // Each case must start clean: a leftover LC_TIME would override the LANG of the cases after
    // it.
    unsetenv(c.variable);
  }
  // LC_ALL overrides LC_TIME, which overrides LANG.
  setenv("LANG", "en_US.UTF-8", 1);
  setenv("LC_TIME", "ja_JP.UTF-8", 1);
  ReloadRegional();
  EXPECT_EQ(Regional().iTime, 1);
  setenv("LC_ALL", "C", 1);
  ReloadRegional();
  EXPECT_EQ(Regional().iTime, 0);
}

// On the 12-hour clock hour 0 is written as 12 with the morning mark and hour 12 stays 12 with the
// evening mark. iTimePrefix moves the mark in front of the time. Minutes and seconds have two
// digits in every case, whatever iTLZero says about the hour.
TEST_F(RegionalTest, LongTime) {
  RegionalSettings us;
  RegionalSettings japan;
  japan.iTime = 1;
  RegionalSettings prefix = us;
  prefix.iTimePrefix = 1;
  prefix.s1159 = Sjis("午前");
  prefix.s2359 = Sjis("午後");
  RegionalSettings dots = japan;
  dots.sTime = ".";
  dots.iTLZero = 1;
  const LocalDateTime midnight{2026, 1, 1, 0, 0, 0, 0, 4};
  const LocalDateTime noon{2026, 1, 1, 12, 30, 9, 0, 4};
  struct Case {
    const RegionalSettings& r;
    LocalDateTime t;
    std::string text;
  } cases[] = {
      {japan, kMorning, "9:05:07"},
      {japan, kEvening, "21:05:07"},
      {dots, kMorning, "09.05.07"},
      {japan, midnight, "0:00:00"},
      {us, kMorning, "9:05:07 am"},
      {us, kEvening, "9:05:07 pm"},
      {us, midnight, "12:00:00 am"},
      {us, noon, "12:30:09 pm"},
      {prefix, kEvening, Sjis("午後") + " 9:05:07"},
  };
  for (const Case& c : cases) EXPECT_EQ(LongTimeText(c.t, c.r), c.text) << c.text;
}

// The length of a run of letters picks the form, in either case: d gives 4, dd gives 04, and ddd
// also gives 04, not a weekday name. Y gives two year digits, yyyy four. Each slash becomes the
// separator, and other characters such as 年 are copied.
TEST_F(RegionalTest, ShortDate) {
  const LocalDateTime date{2006, 3, 4, 0, 0, 0, 0, 6};
  struct Case {
    std::string format;
    std::string separator;
    std::string text;
  } cases[] = {
      {"m/d/yy", "/", "3/4/06"},
      {"yy/MM/dd", "/", "06/03/04"},
      {"yy/MM/dd", ".", "06.03.04"},
      {"dd/mm/yyyy", "-", "04-03-2006"},
      {"M/D/Y", "/", "3/4/06"},
      {Sjis("yyyy年M月d日"), "/", Sjis("2006年3月4日")},
      {"ddd", "/", "04"},
      {"", "/", ""},
  };
  for (const Case& c : cases) {
    RegionalSettings r;
    r.sShortDate = c.format;
    r.sDate = c.separator;
    EXPECT_EQ(ShortDateText(date, r), c.text) << c.format;
  }
  // The memo file name takes the 6th and then the 3rd character away: yymmdd.
  RegionalSettings japan;
  japan.sShortDate = "yy/MM/dd";
  std::string name = ShortDateText(kMorning, japan);
  // Erasing from the back keeps the earlier index valid: 96/05/23 becomes 96/0523 and then 960523.
  name.erase(5, 1);
  name.erase(2, 1);
  EXPECT_EQ(name, "960523");
}

TEST_F(RegionalTest, TestSettingsReplaceTheLoadedOnes) {
  RegionalSettings r;
  r.sTime = "h";
  SetRegionalForTest(r);
  // The separator goes in at both places, and the untouched fields keep the defaults of a 12-hour
  // clock with am.
  EXPECT_EQ(LongTimeText(kMorning), "9h05h07 am");
}

}  // namespace
}  // namespace zolt
