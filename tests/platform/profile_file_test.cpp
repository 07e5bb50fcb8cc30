/*
 * Checks how ProfileFile reads, edits and saves INI text, comparing exact bytes where the format
 * matters. Input comes from a hand-edited fixture on disk or from bytes passed to LoadBytes, so
 * parsing can be tested without touching the file system. Edits change the object in memory, seen
 * through Lines and ToBytes; the disk changes when Save is called. The save tests therefore read
 * back through a fresh ProfileFile on the same path, not through the object that wrote it.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

// ZOLT_SOURCE_DIR has to be defined by the build as a string; an absolute path there lets the
// tests run from any working directory.
const std::string kFixture = std::string(ZOLT_SOURCE_DIR) + "/tests/fixtures/platform/zolt.ini";

ProfileFile FromText(const std::string& bytes) {
  ProfileFile file("");
  file.LoadBytes(bytes);
  return file;
}

// The mask drops the file type bits and keeps the permission, set-id and sticky bits. A failed
// stat gives 0, which matches neither mode expected below, so a missing file fails the check.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ProfileFile, ReadsHandEditedFile) {
  ProfileFile file(kFixture);
  EXPECT_EQ(file.ReadString("bar", "fontname", "x"), Sjis("ＭＳ 明朝"));  // trimmed, any case
  EXPECT_EQ(file.ReadInteger("Bar", "FontSize", 0), 28);                  // first key wins
  EXPECT_EQ(file.ReadInteger("Bar", "FontColor", -1), -1);  // duplicate section ignored
  EXPECT_EQ(file.ReadInteger("MISC", "Speed", 9), 16);
  // Reading cuts the value to 255 bytes, while the stored line keeps its full length, as the last
  // test relies on.
  EXPECT_EQ(file.ReadString("Misc", "Long", ""), std::string(255, 'v'));
  EXPECT_EQ(file.ReadString("Misc", "Missing", "def"), "def");
  EXPECT_EQ(file.ReadString("Nowhere", "Speed", "def"), "def");
  EXPECT_EQ(file.ReadString("Bar", "junk line without equals", "def"), "def");
  EXPECT_EQ(file.ReadString("Bar", "; keep me", "def"), "def");
}

TEST(ProfileFile, ValuesThatReadingWouldChangeAreWrittenInQuotes) {
  const struct {
    std::string value;
    std::string line;
  } cases[] = {
      {"plain", "k=plain"},
      {"a b", "k=a b"},
      {" lead", "k=\" lead\""},
      {"trail\t", "k=\"trail\t\""},
      {"\"both\"", "k=\"\"both\"\""},
      {"'single'", "k=\"'single'\""},
      {"\"open", "k=\"open"},
      {"\"", "k=\""},
      {"", "k="},
  };
  // Quotes are added when plain reading would lose something: outer blanks, or a matching pair of
  // quotes. A single leading quote has no partner to be stripped with, so "open is written bare.
  // Each value is then parsed again from the bytes to prove the round trip.
  for (const auto& c : cases) {
    ProfileFile file("");
    file.WriteString("S", "k", c.value);
    EXPECT_EQ(file.Lines().back(), c.line) << c.value;
    EXPECT_EQ(FromText(file.ToBytes()).ReadString("S", "k", "?"), c.value) << c.value;
  }
  // One pair of enclosing quotes is dropped from what a hand-edited file holds.
  const ProfileFile edited = FromText("[S]\r\na= \"x\" \r\nb='y'\r\nc=\"z'\r\n");
  // Blanks around the value go first, then the quotes, so the space after the closing quote does
  // no harm. The mismatched pair in c is left alone.
  EXPECT_EQ(edited.ReadString("S", "a", ""), "x");
  EXPECT_EQ(edited.ReadString("S", "b", ""), "y");
  EXPECT_EQ(edited.ReadString("S", "c", ""), "\"z'");
}

TEST(ProfileFile, MissingFileIsEmpty) {
  ProfileFile file("/nonexistent-dir/ZOLT.INI");
  EXPECT_TRUE(file.Lines().empty());
  EXPECT_EQ(file.ReadInteger("Saver", "StartDelay", 180), 180);
  EXPECT_TRUE(file.ReadBool("LAN", "Operate", true));
}

TEST(ProfileFile, IntegerText) {
  // Hexadecimal text may fill all 32 bits, so 0xFFFFFFFF reads as -1, but decimal text must fit
  // the signed range, so 2147483648 is refused. For refused text the value column is unused.
  struct Case {
    const char* text;
    bool number;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"180", true, 180},
      {"-16", true, -16},
      {"+5", true, 5},
      {" -3 ", true, -3},
      {"0x10", true, 16},
      {"0XfF", true, 255},
      {"0xFFFFFFFF", true, -1},
      {"-0x10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"000000000000000000012", true, 12},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"0x100000000", false, 0},
      {"12abc", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"0x", false, 0},
      {"1 2", false, 0},
      {"+-1", false, 0},
      {"0x1g", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 777;
    EXPECT_EQ(ParseProfileInteger(c.text, value), c.number) << c.text;
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    // The same text goes through a whole file, where a refused number must yield the caller's
    // default, 42.
    ProfileFile file = FromText(std::string("[S]\r\nK=") + c.text + "\r\n");
    EXPECT_EQ(file.ReadInteger("S", "K", 42), c.number ? c.value : 42) << c.text;
  }
}

TEST(ProfileFile, BoolIsAnyNonZeroInteger) {
  ProfileFile file = FromText("[S]\nA=0\nB=1\nC=-1\nD=yes\n");
  EXPECT_FALSE(file.ReadBool("S", "A", true));
  EXPECT_TRUE(file.ReadBool("S", "B", false));
  EXPECT_TRUE(file.ReadBool("S", "C", false));
  EXPECT_FALSE(file.ReadBool("S", "D", false));  // not a number: the default
}

TEST(ProfileFile, WritesInPlaceInSectionOrAsNewSection) {
  ProfileFile file = FromText(
      "; head\r\n[Bar]\r\nFontSize = 22\r\n; note\r\nPattern=1\r\n\r\n; about misc\r\n[Misc]\r\n");
  file.WriteInteger("bar", "FONTSIZE", 28);                    // replaced in place
  file.WriteString("Bar", "FontName", Sjis("ＭＳ ゴシック"));  // after the last key line
  file.WriteBool("misc", "Scramble", true);                    // section with no keys yet
  file.WriteString("LAN", "HandleName", "NoName");             // new section at the end
  // Replacing a line takes the caller's spelling of the key and drops the blanks around the equals
  // sign. FontName goes straight after Pattern=1, so the blank line and the comment about misc
  // stay next to the section they introduce.
  EXPECT_EQ(
      file.ToBytes(),
      "; head\r\n[Bar]\r\nFONTSIZE=28\r\n; note\r\nPattern=1\r\nFontName=" + Sjis("ＭＳ ゴシック") +
          "\r\n\r\n; about misc\r\n[Misc]\r\nScramble=1\r\n[LAN]\r\nHandleName=NoName\r\n");
}

TEST(ProfileFile, WrittenValueCannotAddLines) {
  ProfileFile file = FromText("[PassWord]\r\nPWstr=secret\r\n");
  file.WriteString("Bar", "FontName", "Arial\r\n[PassWord]\r\nPWstr=x");
  EXPECT_EQ(file.ReadString("Bar", "FontName", ""), "Arial");
  EXPECT_EQ(file.ReadString("PassWord", "PWstr", ""), "secret");
  // Two original lines plus the new section header and its one key: the value was cut at its first
  // line break.
  EXPECT_EQ(file.Lines().size(), 4u);
}

TEST(ProfileFile, KeyCaseIgnoresOnlyAsciiLetters) {
  // 0x83 0x41 and 0x83 0x61 are two different katakana; folding their second byte would
  // make them one key.
  ProfileFile file = FromText("[S]\r\n\x83\x41=1\r\n");
  EXPECT_EQ(file.ReadInteger("S", "\x83\x61", 0), 0);
  // The section name still matches in the other case, so the miss above comes from the key's
  // second byte alone.
  EXPECT_EQ(file.ReadInteger("s", "\x83\x41", 0), 1);
}

TEST(ProfileFile, SaveCreatesOwnerOnlyFileAndKeepsExistingMode) {
  test::TempDir dir;
  const std::string path = dir / "ZOLT.INI";
  ProfileFile file(path);
  file.WriteString("PassWord", "PWstr", "abc");
  file.Save();
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ProfileFile(path).ReadString("PassWord", "PWstr", ""), "abc");

  // A mode other than the 0600 of a new file, so a save that reset it would show.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  file.WriteString("PassWord", "PWstr", "def");
  file.Save();
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(ProfileFile(path).ReadString("PassWord", "PWstr", ""), "def");
}

TEST(ProfileFile, FailedSaveThrowsAndKeepsOldFile) {
  test::TempDir dir;
  const std::string path = dir / "ZOLT.INI";
  {
    ProfileFile file(path);
    file.WriteInteger("Misc", "Speed", 9);
    file.Save();
  }
  ProfileFile file(path);
  file.WriteInteger("Misc", "Speed", 3);
  file.WriteString("Bar", "FontName", std::string(100, 'f'));
  try {
    // The 100-byte font name alone exceeds 32 bytes, so this save must fail part way. The limit
    // object is destroyed before the catch block runs, so the checks after it are not limited.
    test::FileSizeLimit limit(32);
    file.Save();
    ADD_FAILURE() << "no error";
  } catch (const ZoltError& error) {
    EXPECT_EQ(error.what(), path + Sjis(" に書き込めません\nファイルが大きすぎます。"));
  }
  EXPECT_EQ(ProfileFile(path).ReadInteger("Misc", "Speed", 0), 9);
  // ZOLT.INI still exists here, so the pattern must not match it for the list to be empty.
  EXPECT_EQ(ListFiles(dir.Dir(), ".*"), std::vector<std::string>{});  // no temporary file

  // Opening a path in a missing directory is no error; only saving to it throws.
  ProfileFile nowhere(dir / "missing/ZOLT.INI");
  EXPECT_THROW(nowhere.Save(), ZoltError);
}

TEST(ProfileFile, UnchangedFileIsWrittenBackLineForLine) {
  std::string original;
  // Stops the test if the fixture can't be read, since a missing file loads as empty and two empty
  // strings would compare equal.
  ASSERT_TRUE(ReadWholeFile(kFixture, original));
  ProfileFile file(kFixture);
  std::string saved = file.ToBytes();
  // Only the line ends change: LF becomes CR LF; the overlong value stays whole.
  std::string expected;
  for (std::size_t i = 0; i < original.size(); ++i) {
    // Adds a CR only where none precedes the LF: "a\nb\r\n" becomes "a\r\nb\r\n". The test for i
    // == 0 avoids reading before the start.
    if (original[i] == '\n' && (i == 0 || original[i - 1] != '\r')) expected += '\r';
    expected += original[i];
  }
  EXPECT_EQ(saved, expected);
}

}  // namespace
}  // namespace zolt
