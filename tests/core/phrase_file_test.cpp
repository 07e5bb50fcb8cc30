/*
 * Checks how four lists of phrases pass between memory and ZOLT.DAT. In the file they form one run
 * of lines with a marker line before each list; SplitPhraseLines takes that run apart and
 * JoinPhraseLines builds it again. Splitting and joining are tested on plain values, loading and
 * writing in a temporary directory made by each test. A load that fails falls back to the default
 * lines, while a write that fails throws ZoltError.
 */
#include "core/phrase_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/errors.h"
#include "platform/sjis.h"
#include "support/mounted_dir.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::FixtureBytes;
using test::TempDir;
using Items = std::vector<std::string>;

// Gives the exact bytes expected in the file: the last line gets CR LF too, so {"a", ""} becomes
// "a\r\n\r\n" and no lines at all give no bytes.
std::string CrLfBytes(const TextLines& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(PhraseFile, DefaultsOfferHeaderDestinationFooterAndTwoSaverPhrases) {
  const TextLines expected = {"[Header]",      Sjis("私は"),
                              "[Orbek]",       Sjis("日付表示"),
                              Sjis("食堂"),    Sjis("$ただいま瞑想中"),
                              "[Footer]",      Sjis("にいます"),
                              "[Saver]",       Sjis("ただいま席をはずしています"),
                              Sjis("日付表示")};
  EXPECT_EQ(DefaultPhraseLines(), expected);
  const PhraseLists lists = SplitPhraseLines(DefaultPhraseLines());
  EXPECT_EQ(lists.Header, Items{Sjis("私は")});
  // The outer parentheses keep the commas between the braces from being taken as separators of
  // macro arguments; a list of one phrase needs none.
  EXPECT_EQ(lists.Orbek, (Items{Sjis("日付表示"), Sjis("食堂"), Sjis("$ただいま瞑想中")}));
  EXPECT_EQ(lists.Footer, Items{Sjis("にいます")});
  EXPECT_EQ(lists.Saver, (Items{Sjis("ただいま席をはずしています"), Sjis("日付表示")}));
}

TEST(PhraseFile, MissingFileIsCreatedWithTheDefaultsInCrLf) {
  TempDir dir;
  EXPECT_EQ(LoadPhraseLines(dir.Dir()), DefaultPhraseLines());
  EXPECT_EQ(dir.Read("ZOLT.DAT"), CrLfBytes(DefaultPhraseLines()));
}

// Nothing can be read or written (no such directory; a directory in the file's place): the
// start goes on with the defaults and nothing is thrown.
TEST(PhraseFile, UnreadableAndUnwritableFileGivesTheDefaultsInMemory) {
  TempDir dir;
  EXPECT_EQ(LoadPhraseLines(dir.Dir() + "missing/"), DefaultPhraseLines());
  std::filesystem::create_directory(dir / "ZOLT.DAT");
  EXPECT_EQ(LoadPhraseLines(dir.Dir()), DefaultPhraseLines());
  // The load may try to create a missing file, but it must not clear away what already stands
  // under the name.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "ZOLT.DAT"));
}

// The fixture has a phrase as its first line, LF and lone CR ends, lines that differ from a
// marker by case or a trailing blank, an empty phrase, a 300-byte phrase, a last line
// without an end and a Ctrl-Z followed by junk.
TEST(PhraseFile, HandEditedFileIsSplitAndRewrittenInCrLf) {
  TempDir dir;
  dir.Write("ZOLT.DAT", FixtureBytes("core/hand_edited.dat"));
  const PhraseLists lists = SplitPhraseLines(LoadPhraseLines(dir.Dir()));
  // 1 + 254 = 255 bytes: the 300-byte phrase of the fixture is cut to this length on loading.
  const std::string longPhrase = "$" + std::string(254, 'x');
  EXPECT_EQ(lists.Header, (Items{Sjis("私は"), "[orbek]", "[Orbek] "}));
  EXPECT_EQ(lists.Orbek, (Items{Sjis("食堂"), "", longPhrase}));
  EXPECT_EQ(lists.Footer, Items{Sjis("にいます")});
  EXPECT_EQ(lists.Saver, Items{Sjis("日付表示")});

  // Writing back makes the load's changes lasting: the long phrase is stored in its cut form, and
  // the old line ends and the text after Ctrl-Z are gone.
  WritePhraseLines(dir.Dir(), JoinPhraseLines(lists));
  EXPECT_EQ(dir.Read("ZOLT.DAT"),
            CrLfBytes({"[Header]", Sjis("私は"), "[orbek]", "[Orbek] ", "[Orbek]", Sjis("食堂"), "",
                       longPhrase, "[Footer]", Sjis("にいます"), "[Saver]", Sjis("日付表示")}));
}

// The expected lists are filled by position: Header, Orbek, Footer, Saver. A bare {} means that
// all four are empty.
struct SplitCase {
  const char* name;
  TextLines lines;
  PhraseLists expected;
};

TEST(PhraseFile, EachListEndsAtTheFirstExactNextMarker) {
  // The first line is skipped, then the markers are looked for in one fixed order: [Orbek],
  // [Footer], [Saver]. A marker met out of its turn is an ordinary phrase. In the row "markers out
  // of order", [Saver] therefore becomes a header phrase, [Orbek] ends that list, [Header] becomes
  // an Orbek phrase, and [Footer] and [Saver] follow with nothing in between or behind.
  const SplitCase cases[] = {
      {"empty file", {}, {}},
      {"marker only", {"[Header]"}, {}},
      {"no [Orbek]: all header",
       {"x", "a", "[Footer]", "b", "[Saver]", "c"},
       {{"a", "[Footer]", "b", "[Saver]", "c"}, {}, {}, {}}},
      {"no [Footer]",
       {"x", "a", "[Orbek]", "b", "[Saver]", "c"},
       {{"a"}, {"b", "[Saver]", "c"}, {}, {}}},
      {"no [Saver]", {"x", "[Orbek]", "[Footer]", "f"}, {{}, {}, {"f"}, {}}},
      {"markers out of order",
       {"x", "[Saver]", "[Orbek]", "[Header]", "[Footer]", "[Saver]"},
       {{"[Saver]"}, {"[Header]"}, {}, {}}},
      {"empty lists", {"[Header]", "[Orbek]", "[Footer]", "[Saver]"}, {}},
      {"first line not looked at", {"[Orbek]", "h", "[Orbek]", "o"}, {{"h"}, {"o"}, {}, {}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPhraseLines(c.lines), c.expected) << c.name;
}

TEST(PhraseFile, JoinPutsEachMarkerBeforeItsListAndSplitsBackTheSame) {
  // An empty phrase and an empty list must stay distinct: "" becomes an empty line after h1, while
  // the empty Orbek list shows as two markers in a row.
  const PhraseLists lists{{"h1", ""}, {}, {"f1"}, {"s1", "s2"}};
  const TextLines lines = JoinPhraseLines(lists);
  EXPECT_EQ(lines,
            (TextLines{"[Header]", "h1", "", "[Orbek]", "[Footer]", "f1", "[Saver]", "s1", "s2"}));
  // This holds because no phrase here equals the marker that ends its list; such a phrase would
  // end the list early.
  EXPECT_EQ(SplitPhraseLines(lines), lists);
}

TEST(PhraseFile, FileIsFoundWithoutRegardToCaseAndReplacedInPlace) {
  TempDir dir;
  dir.Write("zolt.dat", "[Header]\r\nmine\r\n");
  EXPECT_EQ(LoadPhraseLines(dir.Dir()), (TextLines{"[Header]", "mine"}));
  WritePhraseLines(dir.Dir(), {"[Header]", "new"});
  EXPECT_EQ(dir.Read("zolt.dat"), "[Header]\r\nnew\r\n");
  EXPECT_FALSE(dir.Exists("ZOLT.DAT"));
}

// A first start where ZOLT.DAT cannot be made says so, with the cause; the defaults are used.
TEST(PhraseFile, AFirstStartThatCannotMakeThePhraseFileSaysWhy) {
  struct Case {
    test::MountedAs kind;
    const char* cause;
  } cases[] = {{test::MountedAs::Full, "ディスクに空きがありません。"},
               {test::MountedAs::ReadOnly, "ファイルシステムが読み取り専用です。"}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::optional<std::string> error = test::InMountedDir(dir.Dir(), c.kind, [&] {
      std::string createError;
      const bool defaults = LoadPhraseLines(dir.Dir(), &createError) == DefaultPhraseLines();
      // A load without the defaults returns a text that cannot equal the expected message, so the
      // one comparison after the call covers both the lines and the cause.
      return defaults ? createError : std::string("no defaults");
    });
    if (!error) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(*error, dir / "ZOLT.DAT" + Sjis(" を作成できません\n") + Sjis(c.cause));
  }
  TempDir dir;
  std::string createError;
  LoadPhraseLines(dir.Dir(), &createError);
  EXPECT_EQ(createError, "");
  EXPECT_TRUE(dir.Exists("ZOLT.DAT"));
}

TEST(PhraseFile, FailedWriteThrowsWithThePathAndLeavesTheOldFile) {
  TempDir dir;
  const std::string missing = dir.Dir() + "missing/";
  try {
    WritePhraseLines(missing, DefaultPhraseLines());
    // Without this a write that returned normally would pass the test, since the checks stand in
    // the catch block.
    ADD_FAILURE() << "no error";
  } catch (const ZoltError& e) {
    EXPECT_EQ(std::string(e.what()),
              missing + "ZOLT.DAT" + Sjis(" に書き込めません\nフォルダがありません。"));
  }
  std::filesystem::create_directory(dir / "ZOLT.DAT");
  EXPECT_THROW(WritePhraseLines(dir.Dir(), DefaultPhraseLines()), ZoltError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "ZOLT.DAT"));
}

}  // namespace
}  // namespace zolt
