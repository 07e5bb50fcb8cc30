/*
 * Checks the handling of line-based text, first in memory and then on disk. Splitting accepts
 * several kinds of line end, while joining puts CR LF after each line, so the two are tested apart
 * and then as a round trip. The file tests write, append and read back in a fresh directory that
 * is removed afterwards.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/sjis.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

TEST(TextLines, SplitsByTheReadingRule) {
  // 45 bytes over the limit of 255: the excess must be dropped, not carried into a line of its
  // own, and the line after it must still be found.
  const std::string longLine(300, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    TextLines lines;
  } cases[] = {
      {"empty text", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF and lone CR", "a\nb\rc", {"a", "b", "c"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines count", "\r\n\r\n", {"", ""}},
      {"last line without an end", "a\r\nb", {"a", "b"}},
      {"Ctrl-Z ends the text",
       "a\r\nb\x1A"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"Ctrl-Z first",
       "\x1A"
       "a",
       {}},
      {"cut to 255 bytes", longLine + "\r\nz", {longLine.substr(0, 255), "z"}},
      {"NUL stays inside its line", std::string("a\0b\r\nc", 6), {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.name;
}

TEST(TextLines, JoinsWithCrLfAfterEveryLine) {
  EXPECT_EQ(JoinTextLines({}), "");
  EXPECT_EQ(JoinTextLines({"a", "", Sjis("在席")}), "a\r\n\r\n" + Sjis("在席") + "\r\n");
}

TEST(TextLines, LineEndOrCtrlZInsideALineCannotSplitOrHideLines) {
  // Written unchanged, the CR and LF would add lines and the Ctrl-Z would end the text early. Each
  // comes back as one space, so four lines in give four lines out.
  TextLines lines = {"a\rb",
                     "c\x1A"
                     "d",
                     "e\nf", "g"};
  EXPECT_EQ(SplitTextLines(JoinTextLines(lines)), (TextLines{"a b", "c d", "e f", "g"}));
}

TEST(TextLines, FileWriteReadAppend) {
  test::TempDir dir;
  const std::string path = dir / "FOLLOWME.DAT";
  TextLines read;
  EXPECT_FALSE(ReadTextFile(path, read));

  ASSERT_TRUE(WriteTextFile(path, {"SYS:ROSTER #01"}));
  ASSERT_TRUE(AppendTextFile(path, {"ME:" + Sjis("在席")}));
  ASSERT_TRUE(ReadTextFile(path, read));
  EXPECT_EQ(read, (TextLines{"SYS:ROSTER #01", "ME:" + Sjis("在席")}));

  // Compared raw, because reading by lines would accept other line ends too.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "SYS:ROSTER #01\r\nME:" + Sjis("在席") + "\r\n");
}

TEST(TextLines, WriteFailureLeavesOldFileWhole) {
  test::TempDir dir;
  const std::string path = dir / "ZOLT.DAT";
  ASSERT_TRUE(WriteTextFile(path, {"old"}));
  {
    // The new text needs 5 + 23 = 28 bytes, so writing it runs past 16. The limit ends with this
    // block, before the old file is read back.
    test::FileSizeLimit limit(16);
    EXPECT_FALSE(WriteTextFile(path, {"new", "lines that do not fit"}));
  }
  TextLines read;
  ASSERT_TRUE(ReadTextFile(path, read));
  EXPECT_EQ(read, TextLines{"old"});
  EXPECT_EQ(ListFiles(dir.Dir(), "*"), std::vector<std::string>{"ZOLT.DAT"});
  EXPECT_EQ(ListFiles(dir.Dir(), ".*"), std::vector<std::string>{});  // no temporary file
}

}  // namespace
}  // namespace zolt
