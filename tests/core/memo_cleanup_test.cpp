/*
 * Checks how many days each memo cleanup mode stands for and which files the cleanup then removes
 * from a directory. The fixture sets the program's clock to a fixed noon and dates files back from
 * it, so results do not depend on the day the tests run. A test that moves the clock has to do so
 * before it writes its files, because their times are computed from the clock at that moment.
 */
#include "core/memo_cleanup.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::TempDir;

// Modes 1 to 5 give 1, 3, 7, 31 and 92 days. Anything else, down to the ends of the 16-bit range,
// gives 0, which stands for no deletion.
TEST(MemoCleanup, AgeDaysByMode) {
  const std::pair<int16_t, int> cases[] = {{0, 0},  {1, 1}, {2, 3},  {3, 7},     {4, 31},
                                           {5, 92}, {6, 0}, {-1, 0}, {32767, 0}, {-32768, 0}};
  for (auto [mode, days] : cases) EXPECT_EQ(MemoAgeDays(mode), days) << mode;
}

class DeleteOldMemosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now_.year = 2026, now_.month = 6, now_.day = 15;
    now_.hour = 12, now_.minute = 0, now_.second = 0;
    // The lambda reads now_ at each call, so a test can move the time after SetUp.
    SetClockForTest([this] { return now_; });
  }
  // The installed clock points into this fixture object and must be gone before the object is
  // destroyed.
  void TearDown() override { SetClockForTest({}); }

  // A file last written secondsAgo before the test clock's now.
  void WriteAged(const std::string& name, long secondsAgo) {
    dir_.Write(name, "memo\r\n");
    const std::time_t when = EpochFromLocal(now_) - secondsAgo;
    // Access and modification time are both set; the age is counted from the modification time.
    const utimbuf times{when, when};
    ASSERT_EQ(::utime((dir_ / name).c_str(), &times), 0) << name;
  }

  LocalDateTime now_;
  TempDir dir_;
};

constexpr long kHour = 3600;
constexpr long kDay = 24 * kHour;

// Mode 2 allows 3 days, or 259200 seconds: a file of exactly that age stays, one a minute older
// goes. Files that survive a round are written and dated anew in the next.
TEST_F(DeleteOldMemosTest, DeletesOnlyFilesStrictlyOlderThanTheModesAge) {
  for (int16_t mode = 1; mode <= 5; ++mode) {
    const long age = MemoAgeDays(mode) * kDay;
    WriteAged("OLDER.MEM", age + 60);
    WriteAged("EXACT.MEM", age);
    WriteAged("NEWER.MEM", age - 60);
    DeleteOldMemos(dir_.Dir(), mode);
    EXPECT_FALSE(dir_.Exists("OLDER.MEM")) << "mode " << mode;
    EXPECT_TRUE(dir_.Exists("EXACT.MEM")) << "mode " << mode;
    EXPECT_TRUE(dir_.Exists("NEWER.MEM")) << "mode " << mode;
  }
}

TEST_F(DeleteOldMemosTest, AgeCountsFromTheLastWriteWhateverTheNameAndCase) {
  WriteAged("ZT960101.MEM", 12 * kHour);  // an old date in the name, written lately
  WriteAged("ZT260614.MEM", 25 * kHour);
  WriteAged("notes.mem", 25 * kHour);  // not written by the program, aged all the same
  WriteAged("ZT260613.TXT", 25 * kHour);
  WriteAged("ZT260612.MEM.BAK", 25 * kHour);
  std::filesystem::create_directory(dir_ / "FOLDER.MEM");
  DeleteOldMemos(dir_.Dir(), 1);
  EXPECT_TRUE(dir_.Exists("ZT960101.MEM"));
  EXPECT_FALSE(dir_.Exists("ZT260614.MEM"));
  EXPECT_FALSE(dir_.Exists("notes.mem"));
  EXPECT_TRUE(dir_.Exists("ZT260613.TXT"));
  EXPECT_TRUE(dir_.Exists("ZT260612.MEM.BAK"));
  EXPECT_TRUE(dir_.Exists("FOLDER.MEM"));
}

TEST_F(DeleteOldMemosTest, ModeZeroAndUnknownModesNeverDelete) {
  WriteAged("ANCIENT.MEM", 1000 * kDay);
  // 1000 days is far beyond the longest limit of 92, so only the mode can be what keeps the file.
  for (int16_t mode : {0, 6, -1, 100}) {
    DeleteOldMemos(dir_.Dir(), mode);
    EXPECT_TRUE(dir_.Exists("ANCIENT.MEM")) << "mode " << mode;
  }
}

// "Now minus a month" is taken on the calendar: across a month end and a year end.
TEST_F(DeleteOldMemosTest, LimitCrossesMonthAndYearEnds) {
  // 92 days before 2 January 2027 is 2 October 2026, so the limit crosses the year end and several
  // month ends. One second on either side decides.
  now_.year = 2027, now_.month = 1, now_.day = 2, now_.hour = 0, now_.minute = 30;
  WriteAged("OLDER.MEM", 92 * kDay + 1);
  WriteAged("NEWER.MEM", 92 * kDay - 1);
  DeleteOldMemos(dir_.Dir(), 5);
  EXPECT_FALSE(dir_.Exists("OLDER.MEM"));
  EXPECT_TRUE(dir_.Exists("NEWER.MEM"));
}

TEST_F(DeleteOldMemosTest, MissingDirectoryAndDirectoryWithoutSlashAreFine) {
  DeleteOldMemos(dir_.Dir() + "missing/", 1);
  WriteAged("OLD.MEM", 2 * kDay);
  std::string withoutSlash = dir_.Dir();
  // Dir() ends in a slash. Without it, a file name simply appended to the path would point outside
  // the directory, and OLD.MEM would stay.
  withoutSlash.pop_back();
  DeleteOldMemos(withoutSlash, 1);
  EXPECT_FALSE(dir_.Exists("OLD.MEM"));
}

}  // namespace
}  // namespace zolt
