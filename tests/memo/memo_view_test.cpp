#include "memo/memo_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/sjis.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

// A memo file larger than the viewer shows gives its last lines, from a whole line on, after
// a line saying how many bytes before them are left out.
TEST(LoadMemoLines, ALargeFileGivesItsEndAfterALineSayingWhatWasLeftOut) {
  test::TempDir dir;
  const std::string path = dir / "ZT261220.MEM";
  dir.Write("ZT261220.MEM", "first\r\n");
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string tail = "\r\nlast\r\n";
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), 64 * 1024 * 1024), ssize_t(tail.size()));
  close(fd);
  TextLines lines;
  std::string message;
  ASSERT_TRUE(LoadMemoLines(path, lines, message)) << message;
  ASSERT_EQ(lines.size(), 2u);  // the zero bytes before "last" are one line, cut at its start
  EXPECT_EQ(lines.front(), LeftOutLine(64 * 1024 * 1024 + 2));
  EXPECT_EQ(lines.back(), "last");

  // Up to the limit the file is whole, lines broken at kMemoViewLineBytes only.
  std::string whole(kMemoViewBytes - 2, 'z');
  dir.Write("ZT261221.MEM", whole + "\r\n");
  ASSERT_TRUE(LoadMemoLines(dir / "ZT261221.MEM", lines, message));
  ASSERT_EQ(lines.size(), (whole.size() + kMemoViewLineBytes - 1) / kMemoViewLineBytes);
  EXPECT_EQ(lines.front(), std::string(kMemoViewLineBytes, 'z'));
}

// A long line is broken before a two-byte character that would pass the 1024th byte, and a
// file's shown part that is all one line begins at a character, not at the trail byte the
// part's start fell on (東 and 京 have trail bytes that are also lead bytes).
TEST(LoadMemoLines, LongLinesAreBrokenAndBegunAtWholeCharacters) {
  test::TempDir dir;
  const std::string straddling = std::string(kMemoViewLineBytes - 1, 'x') + Sjis("東") + "y";
  dir.Write("ZT261220.MEM", straddling + "\r\n");
  TextLines lines;
  std::string message;
  ASSERT_TRUE(LoadMemoLines(dir / "ZT261220.MEM", lines, message)) << message;
  EXPECT_EQ(lines, (TextLines{std::string(kMemoViewLineBytes - 1, 'x'), Sjis("東") + "y"}));
  // A line of just the width is one line, with no empty one after it.
  dir.Write("ZT261219.MEM", std::string(kMemoViewLineBytes, 'z') + "\r\nnext\r\n");
  ASSERT_TRUE(LoadMemoLines(dir / "ZT261219.MEM", lines, message)) << message;
  EXPECT_EQ(lines, (TextLines{std::string(kMemoViewLineBytes, 'z'), "next"}));

  std::string line = "x";
  while (line.size() < kMemoViewBytes + 4096) line += Sjis("東京、");
  // The shown part starts on the second byte of a 東.
  line.resize(line.size() - (line.size() - kMemoViewBytes - 2) % 6);
  ASSERT_EQ(line.substr(line.size() - kMemoViewBytes, 2), Sjis("東").substr(1) + Sjis("京")[0]);
  dir.Write("ZT261221.MEM", line);
  ASSERT_TRUE(LoadMemoLines(dir / "ZT261221.MEM", lines, message)) << message;
  std::string shown;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), kMemoViewLineBytes);
    EXPECT_EQ(CutWholeChars(lines[i], kMemoViewLineBytes), lines[i]);  // no piece ends in a lead
    shown += lines[i];
  }
  EXPECT_EQ(lines.front(), LeftOutLine(line.size() - shown.size()));
  EXPECT_GE(shown.size(), kMemoViewBytes - 6);
  EXPECT_EQ(Utf8FromSjis(shown), Utf8FromSjis(line.substr(line.size() - shown.size())));
  EXPECT_EQ(Utf8FromSjis(shown).rfind(Utf8FromSjis(Sjis("東京、東京、")), 0), 0u);
}

}  // namespace
}  // namespace zolt
