#include "memo/memo_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace zolt {
namespace {

// A memo file larger than any other text file of the system is still read to its end.
TEST(LoadMemoLines, ReadsAFileBeyondSixtyFourMegabytesToItsEnd) {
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
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "first");
  EXPECT_EQ(lines[1].size(), 64u * 1024 * 1024 - 7);  // the zero bytes between, one line
  EXPECT_EQ(lines.back(), "last");
}

}  // namespace
}  // namespace zolt
