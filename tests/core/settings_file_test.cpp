/*
 * Checks how settings, box selections and window positions pass through ZOLT.INI: what a load
 * makes of missing, hand-edited or unreadable content, and what a save writes, refuses to replace
 * or leaves alone. The tests share a fixture with a temporary directory, short forms of save and
 * load, and a replaceable random source and clock that are taken away again after each test. A
 * save writes the settings first, then the phrase file ZOLT.DAT, then deletes old memos, and a
 * failed settings write stops it before the other two. The board position, the watches and the
 * board order live in the same file but have read and write functions of their own.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "core/scramble.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/profile_file.h"
#include "platform/sjis.h"
#include "platform/text_lines.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace zolt {
namespace {

using test::FixtureBytes;
using test::TempDir;

// Screen width and height, then window width and height. A screen 640 wide gives bar font size 22,
// which is why the tests that load with this geometry compare with Defaults(22).
const WindowGeometry kVga{640, 480, 400, 300};

class SettingsFileTest : public ::testing::Test {
 protected:
  // The random source set by DrawKeys holds a pointer to this fixture object, so it must be gone
  // before the object is destroyed and the next test draws a key.
  void TearDown() override {
    SetRandomForTest({});
    SetClockForTest({});
  }
  // The random source hands out these keys, one per draw, and records what it was asked.
  void DrawKeys(std::vector<int> keys) {
    keys_ = std::move(keys);
    SetRandomForTest([this](int n) {
      asked_.push_back(n);
      // The request has been recorded already, hence the - 1. The keys repeat when they run out:
      // {2, 11} gives 2, 11, 2 and so on. The list must not be empty, or the remainder would
      // divide by zero.
      return keys_[(asked_.size() - 1) % keys_.size()];
    });
  }
  // Passes the default phrases along, so each successful call also writes ZOLT.DAT. The box values
  // given here by default are the same ones that a load without a file returns.
  void Save(const Settings& s, const BoxSelection& boxes = {0, 1, 0}, int32_t top = 10,
            int32_t left = 20) {
    SaveSettings(dir_.Dir(), s, boxes, top, left, SplitPhraseLines(DefaultPhraseLines()));
  }
  LoadedSettings Load(const WindowGeometry& g = kVga) { return LoadSettings(dir_.Dir(), g); }
  TextLines IniLines() { return SplitTextLines(dir_.Read("ZOLT.INI")); }
  // Reads past LoadSettings, so a test sees a password still scrambled and numbers without range
  // checks. The fallback text keeps a missing key apart from an empty value.
  std::string ProfileValue(const std::string& section, const std::string& key) {
    return ProfileFile(dir_.Dir() + "ZOLT.INI").ReadString(section, key, "<missing>");
  }

  TempDir dir_;
  std::vector<int> keys_;
  // The upper bound passed with each draw; the length of the list is thus also the number of
  // draws.
  std::vector<int> asked_;
};

// Spelled out here instead of calling DefaultSettings, so that a changed default makes a test
// fail. Only the font sizes depend on the screen, and the clock font is one smaller than the bar
// font: 22 goes with 21, 28 with 27.
Settings Defaults(int16_t barFontSize) {
  Settings s;
  s.BarFont = {Sjis("ＭＳ 明朝"), barFontSize, 16711935, true, false};
  s.ClockFont = {"Century Gothic", int16_t(barFontSize - 1), 16776960, true, false};
  s.BarColor = -16;
  s.BarStyle = 0;
  s.Pattern = true;
  s.PatternFile = "mrbl_r8.bmp";
  s.DrawMode = 0;
  s.ClkColor = 8388608;
  s.DspMode = 0;
  s.PWReq = false;
  s.Scramble = false;
  s.PWstr = "";
  s.SaverMode = 0;
  s.SvStrPtr = 0;
  s.StartDelay = 180;
  s.Operate = false;
  s.HandleName = "NoName";
  s.FollowMeFile = "FollowMe.DAT";
  s.IconStart = false;
  s.Speed = 9;
  s.BreakMode = 2;
  s.Display = 0;
  s.MemDeleteMode = 0;
  s.MouseMoveDetect = true;
  s.TrayIcon = true;
  return s;
}

// Every field away from its default, so a key that is not read or not written shows.
Settings Edited() {
  Settings s;
  s.BarFont = {Sjis("ＭＳ ゴシック"), 40, 255, false, true};
  // Must be the bar font's size less one: the file has no size for the clock font, so any other
  // number here would not survive a save and a load.
  s.ClockFont = {"Arial", 39, 65280, false, true};
  s.BarColor = -6;
  s.BarStyle = 1;
  s.Pattern = false;
  s.PatternFile = Sjis("模様.bmp");
  s.DrawMode = 1;
  s.ClkColor = 123456;
  s.DspMode = 1;
  s.PWReq = true;
  // The one field left at its default; the test that saves and loads these values sets it both
  // ways.
  s.Scramble = false;
  // Eight bytes, the longest password that is kept whole.
  s.PWstr = "pass1234";
  s.SaverMode = 2;
  s.SvStrPtr = 1;
  s.StartDelay = 600;
  s.Operate = true;
  s.HandleName = Sjis("山田");
  s.FollowMeFile = "/srv/share/FOLLOWME.DAT";
  s.IconStart = true;
  s.Speed = 4;
  s.BreakMode = 0;
  s.Display = 1;
  s.MemDeleteMode = 3;
  s.MouseMoveDetect = false;
  s.TrayIcon = false;
  return s;
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsWithFontSizeByScreenWidth) {
  struct Case {
    int screenWidth;
    int16_t fontSize;
  };
  // 700 is the last width with the small font and 701 the first with the large one.
  for (const Case c : {Case{640, 22}, Case{700, 22}, Case{701, 28}, Case{1920, 28}}) {
    const LoadedSettings loaded = Load({c.screenWidth, 480, 400, 300});
    EXPECT_EQ(loaded.settings, Defaults(c.fontSize)) << c.screenWidth;
    EXPECT_EQ(DefaultSettings(c.screenWidth), Defaults(c.fontSize)) << c.screenWidth;
    EXPECT_EQ(loaded.boxes, (BoxSelection{0, 1, 0}));
  }
  // Unlike the load of the phrase file, a load of the settings creates nothing.
  EXPECT_FALSE(dir_.Exists("ZOLT.INI"));
}

TEST_F(SettingsFileTest, DefaultPositionCentresTheWindowTruncatingTowardZero) {
  struct Case {
    WindowGeometry g;
    int32_t top, left;
  };
  // Half of what the window leaves free: (768 - 300) / 2 = 234 and (1024 - 400) / 2 = 312. The odd
  // sizes of the second row lose their half, 469 / 2 = 234 and 625 / 2 = 312. The third window is
  // larger than the screen: -3 / 2 = -1 and -5 / 2 = -2.
  const Case cases[] = {
      {{1024, 768, 400, 300}, 234, 312},
      {{1025, 769, 400, 300}, 234, 312},
      {{640, 480, 645, 483}, -1, -2},  // floor division would give -2 and -3
  };
  for (const auto& c : cases) {
    const LoadedSettings loaded = Load(c.g);
    EXPECT_EQ(loaded.Top, c.top);
    EXPECT_EQ(loaded.Left, c.left);
  }
}

// CR LF, comments, mixed-case sections and keys, blanks around values, hexadecimal, values
// that do not fit 16 bits, a text that is not a number, an over-long handle.
TEST_F(SettingsFileTest, HandEditedFileIsReadKeyByKey) {
  dir_.Write("ZOLT.INI", FixtureBytes("core/hand_edited.ini"));
  const LoadedSettings loaded = Load();
  // Starting from the defaults makes the comparison cover the keys that the file lacks or whose
  // text cannot be used, not only those assigned below.
  Settings expected = Defaults(22);
  expected.BarColor = 255;
  expected.BarFont = {Sjis("ＭＳ ゴシック"), 22, 16711935, false, true};
  expected.ClockFont = {"Arial", 21, 16776960, true, false};
  expected.Pattern = false;
  expected.DrawMode = 1;
  expected.DspMode = 1;
  expected.PWReq = true;
  expected.PWstr = "longpass";
  expected.SaverMode = 2;
  // 61072 - 65536 = -4464: a number too large for 16 bits is not refused but keeps its low 16
  // bits, read as a signed value.
  expected.SvStrPtr = -4464;
  expected.Operate = true;
  // Four characters of two bytes each fill the eight bytes that a handle may have.
  expected.HandleName = Sjis("やまだた");
  expected.Speed = 3;
  expected.MemDeleteMode = 4;
  expected.MouseMoveDetect = false;
  EXPECT_EQ(loaded.settings, expected);
  EXPECT_EQ(loaded.boxes, (BoxSelection{2, -1, 0}));
  EXPECT_EQ(loaded.Top, 32);
  EXPECT_EQ(loaded.Left, -15);
}

// Texts with blanks at their ends come back as they were (a handle of blanks is a handle).
TEST_F(SettingsFileTest, TextsWithBlanksAtTheirEndsSurviveASaveAndALoad) {
  // A read drops one pair of enclosing quotes, so the handle that has quotes of its own comes back
  // whole only if the save protects it, just as it must protect the blanks.
  for (const std::string handle : {"  ", " A ", "\"q\""}) {
    Settings s = Defaults(22);
    s.HandleName = handle;
    Save(s);
    EXPECT_EQ(Load().settings.HandleName, handle) << handle;
  }
}

TEST_F(SettingsFileTest, HandleIsCutToEightBytesOfWholeCharacters) {
  // These kana take two bytes each in Shift-JIS. Six of them are 12 bytes, of which four
  // characters fit in 8. With "A" in front, three fit in 7 bytes; the eighth byte would be half a
  // character and is left out.
  const std::pair<std::string, std::string> cases[] = {
      {"ABCDEFGHIJ", "ABCDEFGH"},
      {Sjis("やまだたろう"), Sjis("やまだた")},
      {"A" + Sjis("やまだたろう"), "A" + Sjis("やまだ")},
  };
  for (const auto& [stored, handle] : cases) {
    dir_.Write("ZOLT.INI", "[LAN]\r\nHandleName=" + stored + "\r\n");
    EXPECT_EQ(Load().settings.HandleName, handle);
  }
}

TEST_F(SettingsFileTest, StartDelayBelowOneCountsAsMissing) {
  // 65536 has only zero bits in its low 16, so it becomes 0 and is treated like the first value:
  // the range is judged after the number has been narrowed.
  for (const char* value : {"0", "-5", "65536"}) {
    dir_.Write("ZOLT.INI", std::string("[Saver]\r\nStartDelay=") + value + "\r\n");
    EXPECT_EQ(Load().settings.StartDelay, 180) << value;
  }
}

// A hand-edited size is kept within what a bar on the screen can show: the bar is the text's
// height + 30 pixels, the text about 1.2 times the size, a point 4/3 of a pixel.
TEST_F(SettingsFileTest, BarFontSizeIsKeptWithinWhatTheScreenShows) {
  struct Case {
    const char* value;
    int screenHeight;
    int16_t size;
  };
  // A size takes 4/3 * 1.2 = 1.6 pixels, and 30 more are added once. For a height of 1024 that
  // gives (1024 - 30) / 1.6 = 621.25, so 621; for 480 it gives 450 / 1.6 = 281.25, so 281. A
  // height of 0 is treated like 480. At the lower end the size stops at 1.
  const Case cases[] = {
      {"32767", 1024, 621}, {"4000", 1024, 621}, {"600", 1024, 600}, {"32767", 480, 281},
      {"32767", 0, 281},    {"0", 1024, 1},      {"-5", 1024, 1},    {"40", 1024, 40},
  };
  for (const Case& c : cases) {
    dir_.Write("ZOLT.INI", std::string("[Bar]\r\nFontSize=") + c.value + "\r\n");
    const LoadedSettings loaded = Load({1280, c.screenHeight, 400, 300});
    EXPECT_EQ(loaded.settings.BarFont.size, c.size) << c.value << " on " << c.screenHeight;
    // The clock font follows the size after it was limited, not the stored one; for a bar size of
    // 1 it becomes 0.
    EXPECT_EQ(loaded.settings.ClockFont.size, c.size - 1) << c.value;
    // Tests the table itself against the rule. 621 * 4 / 3 = 828 in whole numbers, and 828 * 1.2 +
    // 30 = 1023.6 still fits 1024; 622 would give 1024.8.
    EXPECT_LE(c.size * 4 / 3 * 1.2 + 30, std::max(c.screenHeight, 480)) << c.value;
  }
}

TEST_F(SettingsFileTest, EverySettingSurvivesASaveAndALoad) {
  DrawKeys({7});
  for (bool scramble : {false, true}) {
    Settings s = Edited();
    s.Scramble = scramble;
    // A negative top and a left edge beyond the 640-pixel screen must come back unchanged:
    // positions are not moved into the screen.
    Save(s, {3, -1, 2}, -40, 1500);
    const LoadedSettings loaded = Load();
    EXPECT_EQ(loaded.settings, s) << "scramble " << scramble;
    EXPECT_EQ(loaded.boxes, (BoxSelection{3, -1, 2}));
    EXPECT_EQ(loaded.Top, -40);
    EXPECT_EQ(loaded.Left, 1500);
  }
}

// Keys in the order of the key table; Kvel opens section Misc right after the password, and
// the later Misc keys join it there.
TEST_F(SettingsFileTest, SaveWritesEveryKeyInItsOrder) {
  DrawKeys({5});
  Settings s = Defaults(28);
  s.Scramble = true;
  s.PWstr = "ab";
  Save(s);
  // [Clock] has no FontSize, because that size is derived from the bar font. The password is
  // stored although PWReq is 0, so switching the request off does not lose it. Top and Left are
  // the values that Save passes by default.
  const TextLines expected = {"[Orbek]",
                              "Header=0",
                              "Orbek=1",
                              "Footer=0",
                              "[Bar]",
                              "BarColor=-16",
                              "BarStyle=0",
                              "FontName=" + Sjis("ＭＳ 明朝"),
                              "FontSize=28",
                              "FontColor=16711935",
                              "FontBold=1",
                              "FontItalic=0",
                              "Pattern=1",
                              "PatternFile=mrbl_r8.bmp",
                              "DrawMode=0",
                              "[Clock]",
                              "ClkColor=8388608",
                              "FontName=Century Gothic",
                              "FontColor=16776960",
                              "FontBold=1",
                              "FontItalic=0",
                              "DspMode=0",
                              "[PassWord]",
                              "PWReq=0",
                              "Scramble=1",
                              "PWstr=" + ScramblePassword("ab", 5),
                              "[Misc]",
                              "Kvel=5",
                              "Version=1.04",
                              "IconStart=0",
                              "Speed=9",
                              "BreakMode=2",
                              "Display=0",
                              "MemDeleteMode=0",
                              "MouseMoveDetect=1",
                              "[Saver]",
                              "Mode=0",
                              "SvStrPtr=0",
                              "StartDelay=180",
                              "[LAN]",
                              "Operate=0",
                              "HandleName=NoName",
                              "FollowMeFile=FollowMe.DAT",
                              "[Position]",
                              "Top=10",
                              "Left=20",
                              "[Tray]",
                              "Icon=1"};
  EXPECT_EQ(IniLines(), expected);
  // One save draws exactly one key, below 13, the number of entries in the offset table. The 5
  // handed out must be both the key of PWstr and the value of Kvel, or the password could not be
  // read back.
  EXPECT_EQ(asked_, std::vector<int>{13});
}

TEST_F(SettingsFileTest, EachScrambledSaveDrawsANewKeyAndLoadsBack) {
  DrawKeys({2, 11});
  Settings s = Defaults(22);
  s.Scramble = true;
  s.PWstr = "8charsPW";
  Save(s);
  // Kept as text, since the next save overwrites it. Text and key have to change together: the
  // second save stores key 11, and a load with the old key 2 would give another password.
  const std::string first = ProfileValue("PassWord", "PWstr");
  EXPECT_EQ(ProfileValue("Misc", "Kvel"), "2");
  EXPECT_EQ(Load().settings.PWstr, "8charsPW");
  Save(s);
  EXPECT_EQ(ProfileValue("Misc", "Kvel"), "11");
  EXPECT_NE(ProfileValue("PassWord", "PWstr"), first);
  // Each password byte is stored as two characters, so 8 bytes take 16.
  EXPECT_EQ(ProfileValue("PassWord", "PWstr").size(), 16u);
  EXPECT_EQ(Load().settings.PWstr, "8charsPW");
}

TEST_F(SettingsFileTest, PlainPasswordIsStoredAsTypedAndAnEarlierKeyStays) {
  dir_.Write("ZOLT.INI", "[Misc]\r\nKvel=9\r\n");
  Settings s = Defaults(22);
  s.PWstr = "8charsPW";
  Save(s);
  EXPECT_EQ(ProfileValue("PassWord", "PWstr"), "8charsPW");
  // A plain save neither removes nor rewrites the key. It does no harm there, because a load looks
  // at Kvel only when Scramble is set.
  EXPECT_EQ(ProfileValue("Misc", "Kvel"), "9");
  EXPECT_EQ(Load().settings.PWstr, "8charsPW");
  EXPECT_TRUE(asked_.empty());
}

TEST_F(SettingsFileTest, PasswordWithBlanksOrQuotesAtItsEndsReadsBackExactly) {
  // Scrambled text has no blanks or quotes in it, so the care for the ends of a value matters in
  // the plain round. Both rounds must give the same result, so that switching the scrambling never
  // alters a password.
  for (const bool scramble : {false, true}) {
    for (const std::string password : {" ab ", "ab ", "\"q\"", "'x'", "\"", "a b"}) {
      Settings s = Defaults(22);
      s.Scramble = scramble;
      s.PWstr = password;
      Save(s);
      EXPECT_EQ(Load().settings.PWstr, password) << password << " scrambled: " << scramble;
    }
  }
  // Stored in quotes, which the old platform's reader drops as well.
  Settings s = Defaults(22);
  s.PWstr = " ab ";
  Save(s);
  // Looks at the raw bytes, because a read by key would already have dropped the quotes.
  EXPECT_NE(dir_.Read("ZOLT.INI").find("PWstr=\" ab \"\r\n"), std::string::npos);
}

// The ini text is placed directly behind a [PassWord] line, so a case that needs a key opens
// [Misc] by itself. The name is printed when the case fails.
struct StoredPasswordCase {
  const char* name;
  std::string ini;
  std::string password;
};

TEST_F(SettingsFileTest, StoredPasswordIsUnscrambledWithItsKeyAndCut) {
  const std::string eight = ScramblePassword("abcdefgh", 4);
  // Fifteen characters hold seven whole pairs, so the last password byte is lost. 65540 - 65536 =
  // 4, so that key works like 4. Seven letters and the first byte of a two-byte character make 8
  // bytes, and the half character is dropped. The stored texts are split into short literals
  // because a \x escape takes in every hexadecimal digit behind it: "\xABc" would be one escape,
  // not a byte and a letter.
  const StoredPasswordCase cases[] = {
      {"no Kvel: key 0", "Scramble=1\r\nPWstr=" + ScramblePassword("secret", 0), "secret"},
      {"key 4", "Scramble=1\r\nPWstr=" + eight + "\r\n[Misc]\r\nKvel=4", "abcdefgh"},
      {"past 16 ignored", "Scramble=1\r\nPWstr=" + eight + "ZZ\r\n[Misc]\r\nKvel=4", "abcdefgh"},
      {"odd length", "Scramble=1\r\nPWstr=" + eight.substr(0, 15) + "\r\n[Misc]\r\nKvel=4",
       "abcdefg"},
      {"key beyond 16 bits", "Scramble=1\r\nPWstr=" + eight + "\r\n[Misc]\r\nKvel=65540",
       "abcdefgh"},
      {"plain cut to 8", "Scramble=0\r\nPWstr=123456789", "12345678"},
      {"Kvel ignored when plain", "PWstr=plain\r\n[Misc]\r\nKvel=3", "plain"},
      {"half a character cut off", "PWstr=abcdefg" + Sjis("あ"), "abcdefg"},
      {"enclosing quotes dropped", "PWstr=\" ab \"", " ab "},
      // Stored texts of files already in use: the offset table must never change.
      {"file of key 3",
       "Scramble=1\r\nPWstr=\xBA"
       "H"
       "\xCE"
       "~"
       "\xB0"
       "W"
       "\xD7"
       "b\r\n[Misc]\r\nKvel=3",
       "zolt"},
      {"file of key 12, the table wraps",
       "Scramble=1\r\nPWstr=mA\xAB"
       "c"
       "\xBA"
       "A"
       "\xCF"
       "r"
       "\xAD"
       "L"
       "\xD3"
       "`"
       "\xC0"
       "kD"
       "\xA9"
       "\r\n[Misc]\r\nKvel=12",
       "Pass1234"},
  };
  for (const auto& c : cases) {
    dir_.Write("ZOLT.INI", "[PassWord]\r\n" + c.ini + "\r\n");
    EXPECT_EQ(Load().settings.PWstr, c.password) << c.name;
  }
}

TEST_F(SettingsFileTest, SaveRewritesVersionAndKeepsWhatItDoesNotOwn) {
  dir_.Write("ZOLT.INI", FixtureBytes("core/hand_edited.ini"));
  Save(Edited());
  EXPECT_EQ(ProfileValue("Misc", "Version"), "1.04");
  EXPECT_EQ(ProfileValue("Misc", "Unknown"), "kept");
  // AgdTop shares the section Position with Top and Left, which the save does write; only the keys
  // it knows are replaced, not whole sections.
  EXPECT_EQ(ProfileValue("Position", "AgdTop"), "300");
  const TextLines lines = IniLines();
  EXPECT_EQ(lines.front(), "; ZOLT settings, edited by hand");
  // Exactly one: the comment is neither lost nor written a second time when the keys around it
  // change.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "; a comment inside a section"), 1);
}

TEST_F(SettingsFileTest, SaveWritesThePhraseFileAndThenCleansUpOldMemos) {
  const LocalDateTime now{2026, 6, 15, 12, 0, 0, 0, 1};
  // With a fixed clock the age of the memo does not depend on the day the test runs.
  SetClockForTest([now] { return now; });
  dir_.Write("ZT260601.MEM", "old");
  // Ten days before the fixed time, old enough to be deleted with MemDeleteMode 3.
  const std::time_t old = EpochFromLocal(now) - 10 * 24 * 3600;
  const utimbuf times{old, old};
  ASSERT_EQ(::utime((dir_ / "ZT260601.MEM").c_str(), &times), 0);
  Settings s = Defaults(22);
  s.MemDeleteMode = 3;
  const PhraseLists phrases{{"h"}, {"o1", "o2"}, {}, {"s"}};
  SaveSettings(dir_.Dir(), s, {}, 0, 0, phrases);
  EXPECT_EQ(dir_.Read("ZOLT.DAT"),
            "[Header]\r\nh\r\n[Orbek]\r\no1\r\no2\r\n[Footer]\r\n[Saver]\r\ns\r\n");
  EXPECT_FALSE(dir_.Exists("ZT260601.MEM"));
  // The file holds the password: readable by its owner only.
  EXPECT_EQ(std::filesystem::status(dir_ / "ZOLT.INI").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A directory in the place of ZOLT.INI cannot be replaced, even by root.
TEST_F(SettingsFileTest, FailedSettingsWriteStopsBeforeThePhraseFileAndTheCleanUp) {
  std::filesystem::create_directory(dir_ / "ZOLT.INI");
  dir_.Write("ZT200101.MEM", "old");
  // The beginning of the epoch, so the memo is overdue by far. That it still exists at the end
  // shows that the clean-up was not reached, not that the file was too young.
  const utimbuf times{0, 0};
  ASSERT_EQ(::utime((dir_ / "ZT200101.MEM").c_str(), &times), 0);
  Settings s = Defaults(22);
  s.MemDeleteMode = 1;
  try {
    Save(s);
    ADD_FAILURE() << "no error";
  } catch (const ZoltError& e) {
    EXPECT_EQ(std::string(e.what()), dir_.Dir() + "ZOLT.INI" + Sjis(" に書き込めません"));
  }
  EXPECT_FALSE(dir_.Exists("ZOLT.DAT"));
  EXPECT_TRUE(dir_.Exists("ZT200101.MEM"));
}

// A file of the save that is read-only or larger than its reader takes (ZOLT.INI 4 MB,
// ZOLT.DAT 64 MB) is never replaced: the save stops with the write error naming it.
TEST_F(SettingsFileTest, ReadOnlyOrPartlyReadFilesAreKeptWithTheWriteError) {
  const std::string ini = "[Misc]\r\nSpeed=5\r\n";
  const std::string dat = "[Header]\r\nmine\r\n";
  // The sizes are one byte past what the readers take, so they test the limit itself.
  const struct {
    const char* name;
    const char* file;
    mode_t mode;
    off_t size;  // 0: as written
  } cases[] = {
      {"ZOLT.INI read-only", "ZOLT.INI", 0444, 0},
      {"ZOLT.INI beyond 4 MB", "ZOLT.INI", 0600, 4 * 1024 * 1024 + 1},
      {"ZOLT.DAT read-only", "ZOLT.DAT", 0444, 0},
      {"ZOLT.DAT beyond 64 MB", "ZOLT.DAT", 0644, 64 * 1024 * 1024 + 1},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("ZOLT.INI", ini);
    dir.Write("ZOLT.DAT", dat);
    const std::string path = dir / c.file;
    // Growing a file this way keeps its first bytes and adds zeros, so the start can still be read
    // as usual. It has to come before the chmod, since truncate needs write permission.
    if (c.size) {
      ASSERT_EQ(truncate(path.c_str(), c.size), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // What a program start makes of the files: the part that could be read.
    EXPECT_EQ(LoadSettings(dir.Dir(), kVga).settings.Speed, 5) << c.name;
    const PhraseLists phrases = SplitPhraseLines(LoadPhraseLines(dir.Dir()));
    ASSERT_FALSE(phrases.Header.empty()) << c.name;
    EXPECT_EQ(phrases.Header.front(), "mine") << c.name;
    try {
      SaveSettings(dir.Dir(), Defaults(22), {}, 0, 0, phrases);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ZoltError& e) {
      const std::string text = e.what();
      // Only the first line is compared, because the cause behind it differs from case to case.
      EXPECT_EQ(text.substr(0, text.find('\n')), path + Sjis(" に書き込めません")) << c.name;
      // A refused ZOLT.DAT comes after ZOLT.INI was replaced: the message says so.
      EXPECT_EQ(text.find(Sjis("設定は ") + (dir / "ZOLT.INI") + Sjis(" に保存しました。")) !=
                    std::string::npos,
                c.file == std::string("ZOLT.DAT"))
          << c.name;
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A replacement through a new file would give the path another inode, and writing into the old
    // one would show in the size or in the first bytes; together the three checks cover both ways.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_size, before.st_size) << c.name;
    EXPECT_EQ(dir.Read(c.file).substr(0, 6),
              (c.file == std::string("ZOLT.INI") ? ini : dat).substr(0, 6));
  }
}

// A file its owner cannot read (mode 000, or 0222: writable, as its directory is, but not
// readable; as an ordinary user: root reads anything) gives the defaults at the start, which
// leaves its bytes alone, and is never replaced by them: the save stops with the write error.
// What stands in ZOLT.INI's place decides the cause the message names; a FIFO or a device is
// never replaced by a regular file.
TEST_F(SettingsFileTest, ASaveRefusedByWhatStandsInTheFilesPlaceNamesTheCause) {
  const std::string path = dir_ / "ZOLT.INI";
  // A link whose target lies in a directory that does not exist. The message has to name the
  // missing target, since the link itself is there.
  ASSERT_EQ(symlink((dir_ / "gone/ZOLT.INI").c_str(), path.c_str()), 0);
  try {
    Save(Defaults(22));
    ADD_FAILURE() << "no error";
  } catch (const ZoltError& e) {
    EXPECT_EQ(std::string(e.what()), path + Sjis(" に書き込めません\nリンク先がありません。"));
  }
  // mkfifo fails on a name that exists, so the link has to go first.
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Opening a FIFO for reading waits until somebody writes to it, so a save that simply opened it
  // would hang here instead of throwing.
  EXPECT_THROW(Save(Defaults(22)), ZoltError);
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(dir_.Exists("ZOLT.DAT"));  // the save stopped at the settings file
}

// Stored texts are cut at a whole character: a long face name never ends in a lone lead byte.
TEST_F(SettingsFileTest, ALongFontNameIsStoredCutAtAWholeCharacter) {
  // 150 characters of two bytes make 300 bytes. Within 255 bytes 127 of them fit, which is 254;
  // with "F" in front the same 127 end exactly at 255. The two names thus put the limit once
  // inside a character and once between two.
  std::string wide;
  for (int i = 0; i < 150; ++i) wide += Sjis("明");
  for (const std::string& name : {std::string(300, 'F'), wide, "F" + wide}) {
    Settings s = Defaults(22);
    s.BarFont.face = name;
    Save(s);
    // The bytes as the file holds them, and as they read back.
    const std::string ini = dir_.Read("ZOLT.INI");
    // The first match belongs to [Bar], which the save writes before [Clock]; 9 is the length of
    // "FontName=".
    const std::size_t from = ini.find("FontName=") + 9;
    const std::string stored = ini.substr(from, ini.find("\r\n", from) - from);
    EXPECT_LE(stored.size(), 255u);
    // A cut at whole characters changes nothing more, so the stored text does not end in half a
    // character.
    EXPECT_EQ(CutWholeChars(stored, 255), stored) << stored.size();
    EXPECT_EQ(ProfileValue("Bar", "FontName"), stored);
    EXPECT_EQ(Load().settings.BarFont.face, stored);
  }
}

TEST_F(SettingsFileTest, UnreadableFilesAreKeptWithTheWriteError) {
  const std::pair<const char*, mode_t> cases[] = {
      {"ZOLT.INI", 0}, {"ZOLT.DAT", 0}, {"ZOLT.INI", 0222}, {"ZOLT.DAT", 0222}};
  for (const auto& [file, fileMode] : cases) {
    // Plain copies, because a lambda in C++17 cannot capture the names of a structured binding.
    const std::string name = file;
    const mode_t mode = fileMode;
    // The child reports through its result, where 0 means that all went well and each other number
    // names the step that failed: 1 no directory, 2 no chmod, 3 no defaults, 4 a wrong message, 5
    // the content lost, 6 the file touched by the load.
    EXPECT_EQ(test::InChildAsOrdinaryUser([&name, mode] {
                char pattern[] = "/tmp/zolt-test-XXXXXX";
                if (!mkdtemp(pattern)) return 1;
                const std::string dir = std::string(pattern) + "/";
                std::ofstream(dir + "ZOLT.INI") << "[Misc]\r\nSpeed=5\r\n";
                std::ofstream(dir + "ZOLT.DAT") << "[Header]\r\nmine\r\n";
                const std::string path = dir + name;
                if (chmod(path.c_str(), mode) != 0) return 2;
                struct stat before {};
                stat(path.c_str(), &before);
                const LoadedSettings loaded = LoadSettings(dir, kVga);
                const PhraseLists phrases = SplitPhraseLines(LoadPhraseLines(dir));
                struct stat started {};
                stat(path.c_str(), &started);
                if (started.st_ino != before.st_ino || started.st_size != before.st_size ||
                    started.st_mtime != before.st_mtime) {
                  return 6;  // the start replaced or wrote the file
                }
                // The file says 5 and the default is 9, so 9 shows that nothing was taken from the
                // unreadable file. For ZOLT.DAT the lists must equal the defaults, without the
                // phrase "mine".
                const bool defaults = name == "ZOLT.INI"
                                          ? loaded.settings.Speed == 9
                                          : phrases == SplitPhraseLines(DefaultPhraseLines());
                std::string message;
                try {
                  SaveSettings(dir, loaded.settings, {}, 0, 0, phrases);
                } catch (const ZoltError& e) {
                  message = e.what();
                }
                // The file must be readable again before its content can be compared. The results
                // 3 to 5 are returned only after the directory has been removed, so these failures
                // leave nothing behind.
                chmod(path.c_str(), 0600);
                std::string kept;
                ReadWholeFile(path, kept);
                std::filesystem::remove_all(pattern);
                if (!defaults) return 3;
                if (message.substr(0, message.find('\n')) != path + Sjis(" に書き込めません")) return 4;
                return kept.find("5") != std::string::npos || kept.find("mine") != std::string::npos
                           ? 0
                           : 5;
              }),
              0)
        << name << " mode " << std::oct << mode;
  }
}

TEST_F(SettingsFileTest, SettingsFileIsFoundWithoutRegardToCase) {
  dir_.Write("zolt.ini", "[misc]\r\nspeed=5\r\n");
  EXPECT_EQ(Load().settings.Speed, 5);
  Settings s = Defaults(22);
  s.Speed = 6;
  Save(s);
  // The save must write to the file it found; a second one in capitals would leave two files that
  // both match the name.
  EXPECT_FALSE(dir_.Exists("ZOLT.INI"));
  EXPECT_EQ(Load().settings.Speed, 6);
}

TEST_F(SettingsFileTest, BoardPositionIsReadAndWrittenOnItsOwn) {
  EXPECT_EQ(ReadAgdPosition(dir_.Dir()), (AgdPosition{20, 20, 478}));
  dir_.Write("ZOLT.INI", FixtureBytes("core/hand_edited.ini"));
  // Each key has its own default: the fixture holds only AgdTop, so left and height stay at 20 and
  // 478.
  EXPECT_EQ(ReadAgdPosition(dir_.Dir()), (AgdPosition{300, 20, 478}));
  const LoadedSettings before = Load();

  // The largest 32-bit number checks that the position is not narrowed to 16 bits as some of the
  // settings are.
  WriteAgdPosition(dir_.Dir(), {-5, 0x7FFFFFFF, 200});
  EXPECT_EQ(ReadAgdPosition(dir_.Dir()), (AgdPosition{-5, 0x7FFFFFFF, 200}));
  TextLines expected = SplitTextLines(FixtureBytes("core/hand_edited.ini"));
  const auto agdTop = std::find(expected.begin(), expected.end(), "AgdTop=300");
  *agdTop = "AgdTop=-5";
  // The two missing keys are expected right behind AgdTop, not at the end of the file. The insert
  // may move the vector's storage, so agdTop has to be changed before it and must not be used
  // after it.
  expected.insert(agdTop + 1, {"AgdLeft=2147483647", "AgdHeight=200"});
  EXPECT_EQ(IniLines(), expected);
  const LoadedSettings after = Load();
  EXPECT_EQ(after.settings, before.settings);
  EXPECT_EQ(after.Top, before.Top);

  Save(Edited());
  // The full save writes Top and Left of the same section but leaves the board's three keys as
  // they were.
  EXPECT_EQ(ReadAgdPosition(dir_.Dir()), (AgdPosition{-5, 0x7FFFFFFF, 200}));
}

TEST_F(SettingsFileTest, FailedBoardPositionWriteThrows) {
  std::filesystem::create_directory(dir_ / "ZOLT.INI");
  EXPECT_THROW(WriteAgdPosition(dir_.Dir(), {}), ZoltError);
}

}  // namespace
}  // namespace zolt

namespace zolt {
namespace {

// The watches and the board's order live in sections of their own: written alone, they leave
// every other key as it was, and the settings' save leaves them.
TEST_F(SettingsFileTest, WatchesAndBoardOrderAreKeptInSectionsOfTheirOwn) {
  // Without a file there are no watched handles, and -1 stands for no sort column.
  EXPECT_EQ(ReadWatchedColleagues(dir_.Dir()), (WatchedColleagues{"", false}));
  EXPECT_EQ(ReadBoardOrder(dir_.Dir()), (BoardOrder{-1, false}));
  Save(Edited());
  const TextLines before = IniLines();
  WriteWatchedColleagues(dir_.Dir(), {Sjis("鈴木:田中"), true});
  WriteBoardOrder(dir_.Dir(), {2, true});
  TextLines after = IniLines();
  const TextLines added = {"[Watch]",      "Handles=" + Sjis("鈴木:田中"),
                           "Keep=1",       "[Board]",
                           "SortColumn=2", "SortDescending=1"};
  ASSERT_EQ(after.size(), before.size() + added.size());
  // The old lines must be an unchanged beginning of the new file, with the new sections behind
  // them in the order of the two writes.
  EXPECT_EQ(TextLines(after.begin(), after.begin() + long(before.size())), before);
  EXPECT_EQ(TextLines(after.end() - long(added.size()), after.end()), added);
  Save(Defaults(22));
  EXPECT_EQ(ReadWatchedColleagues(dir_.Dir()), (WatchedColleagues{Sjis("鈴木:田中"), true}));
  EXPECT_EQ(ReadBoardOrder(dir_.Dir()), (BoardOrder{2, true}));
  // The first save stored 0 here, so the 1 proves that the second save did write the file while it
  // left the two sections alone.
  EXPECT_EQ(ProfileValue("Tray", "Icon"), "1");
}

}  // namespace
}  // namespace zolt
