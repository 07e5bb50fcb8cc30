#include "memo/memo_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace zolt
