#include "memo/memo_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/sjis.h"
#include "support/mounted_dir.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::FileSizeLimit;
using test::TempDir;

LocalDateTime Date(int year, int month, int day) {
  LocalDateTime t;
  t.year = year, t.month = month, t.day = day;
  return t;
}

RegionalSettings ShortDate(const std::string& format, const std::string& separator = "/") {
  RegionalSettings r;
  r.sShortDate = format;
  r.sDate = separator;
  return r;
}

std::string FileBytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

TEST(MemoFileName, DateTextNeverHoldsASeparator) {
  struct Case {
    std::string format, separator;
    LocalDateTime date;
    std::string expected;
  };
  const Case cases[] = {
      {"yy/MM/dd", "/", Date(1996, 5, 23), "960523"},  // the rule gives yymmdd
      {"yy-mm-dd", "-", Date(2026, 12, 1), "261201"},
      {"dd.mm.yy", ".", Date(1996, 5, 23), "230596"},  // the rule as it stands, six digits
      {"m/d/yy", "/", Date(1996, 12, 25), "122596"},
      {"m/d/yy", "/", Date(1996, 5, 3), "960503"},  // "5/3/96" -> "5//9": from the fields
      {"yyyy/mm/dd", "/", Date(1996, 5, 23), "960523"},
      {"yy/m/d", "/", Date(2000, 1, 9), "000109"},
      {Sjis("yy年mm月dd日"), "/", Date(1996, 5, 23), "960523"},  // two-byte characters
      {"", "/", Date(1996, 5, 23), "960523"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MemoDateText(c.date, ShortDate(c.format, c.separator)), c.expected) << c.format;
  }
  EXPECT_EQ(MemoFileName(Date(1996, 5, 23), ShortDate("yy/MM/dd")), "ZT960523.MEM");
}

TEST(MemoFileName, ExistingFileFoundWithoutRegardToCase) {
  TempDir dir;
  const RegionalSettings r = ShortDate("yy/MM/dd");
  EXPECT_EQ(MemoFilePath(dir.Dir(), Date(1996, 5, 23), r), dir / "ZT960523.MEM");
  ASSERT_TRUE(AppendToFile(dir / "zt960523.mem", "old\r\n"));
  EXPECT_EQ(MemoFilePath(dir.Dir(), Date(1996, 5, 23), r), dir / "zt960523.mem");
}

TEST(MemoBlock, CreatesThenAppendsWithCrLfAndCutLines) {
  TempDir dir;
  const std::string path = dir / "ZT960523.MEM";
  std::string error;
  ASSERT_TRUE(AppendMemoBlock(path, {"a", "", " "}, error));
  EXPECT_EQ(FileBytes(path), "a\r\n\r\n \r\n");

  // 254 ASCII bytes then a two-byte character: the cut keeps 254 bytes, no lone lead byte.
  const std::string longLine = std::string(254, 'x') + Sjis("漢") + "tail";
  ASSERT_TRUE(AppendMemoBlock(path, {longLine, std::string(300, 'y')}, error));
  EXPECT_EQ(FileBytes(path),
            "a\r\n\r\n \r\n" + std::string(254, 'x') + "\r\n" + std::string(255, 'y') + "\r\n");
}

TEST(MemoBlock, FailuresReportThePathAndLeaveNoHalfBlock) {
  TempDir dir;
  std::string error;

  // The name taken by a directory, and a directory that does not exist.
  ASSERT_TRUE(CreateDirectoryAt(dir / "ZT960523.MEM"));
  for (const std::string& path : {dir / "ZT960523.MEM", dir / "missing/ZT960523.MEM"}) {
    error.clear();
    EXPECT_FALSE(AppendMemoBlock(path, {"line"}, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(Sjis("書き込めません")), std::string::npos) << error;
  }
  EXPECT_FALSE(DirectoryExists(dir / "missing"));

  // A write that stops half-way (file size limit): the file is as it was before.
  const std::string path = dir / "ZT960524.MEM";
  ASSERT_TRUE(AppendMemoBlock(path, {"first block"}, error));
  {
    FileSizeLimit limit(64);
    EXPECT_FALSE(AppendMemoBlock(path, {std::string(200, 'z')}, error));
  }
  EXPECT_EQ(FileBytes(path), "first block\r\n");

  // A new file that cannot take the block is not left behind half-written.
  {
    FileSizeLimit limit(16);
    EXPECT_FALSE(AppendMemoBlock(dir / "ZT960525.MEM", {std::string(100, 'z')}, error));
  }
  EXPECT_FALSE(FileExists(dir / "ZT960525.MEM"));
}

// The memo box names the cause under its first line, never a bare error number.
TEST(MemoBlock, TheMessageNamesTheCause) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(CreateDirectoryAt(dir / "ZT960523.MEM"));
  EXPECT_FALSE(AppendMemoBlock(dir / "ZT960523.MEM", {"line"}, error));
  EXPECT_EQ(error, Sjis("メモファイル ") + (dir / "ZT960523.MEM") +
                       Sjis(" に書き込めません\n同じ名前のフォルダがあります。"));
  for (const auto& [kind, cause] :
       {std::pair{test::MountedAs::Full, "ディスクに空きがありません。"},
        std::pair{test::MountedAs::ReadOnly, "ファイルシステムが読み取り専用です。"}}) {
    TempDir mounted;
    const std::string path = mounted / "ZT960524.MEM";
    const std::optional<std::string> text = test::InMountedDir(mounted.Dir(), kind, [&] {
      std::string message;
      return AppendMemoBlock(path, {std::string(8000, 'm')}, message) ? "written" : message;
    });
    if (!text) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(*text, Sjis("メモファイル ") + path + Sjis(" に書き込めません\n") + Sjis(cause));
  }
}

// A FIFO in the place of the memo file, with no reader and with one: refused at once (the
// append runs on a thread of its own so that a hang fails the test instead of stopping it).
TEST(MemoBlock, FifoIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string path = dir / "ZT960523.MEM";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  for (bool reader : {false, true}) {
    const int readerFd = reader ? open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    auto outcome = std::make_shared<std::promise<std::pair<bool, std::string>>>();
    std::future<std::pair<bool, std::string>> result = outcome->get_future();
    std::thread([path, outcome] {
      std::string error;
      const bool written = AppendMemoBlock(path, {"line"}, error);
      outcome->set_value({written, error});
    }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready) << reader;
    const auto [written, error] = result.get();
    EXPECT_FALSE(written) << reader;
    EXPECT_NE(error.find(Sjis("書き込めません")), std::string::npos) << error;
    if (readerFd >= 0) close(readerFd);
  }
}

TEST(PasswordRule, ExactBytesOnly) {
  struct Case {
    std::string entered, password;
    bool matches;
  };
  const Case cases[] = {
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {"abc ", "abc", false},
      {"abc", "abc ", false},
      {"", "", true},
      {"", "a", false},
      {"a", "", false},
      {Sjis("鍵"), Sjis("鍵"), true},
      {std::string("a\0b", 3), "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordMatches(c.entered, c.password), c.matches)
        << "'" << c.entered << "' vs '" << c.password << "'";
  }
}

}  // namespace
}  // namespace zolt
