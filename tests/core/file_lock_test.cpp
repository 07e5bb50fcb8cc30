// The lock file beside the presence file: exclusive, released always, stale ones recovered,
// a live one waited for within a bound.
#include "core/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/follow_me.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::MessageRecorder;
using test::TempDir;

std::string ThisHost() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// A process id that surely belongs to no process now.
long DeadPid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

void SetAge(const std::string& path, int secondsAgo) {
  namespace fs = std::filesystem;
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

TEST(FileLock, LeftoverLocksAreRecoveredLiveOnesAreWaitedFor) {
  struct Case {
    const char* what;
    std::string holder;  // content of the lock file
    int ageSeconds;
    bool staleBreaker;  // a breaker left by a process that died meanwhile
    PresenceWriteResult expected;
  };
  const std::string host = ThisHost();
  const Case cases[] = {
      {"old lock of another PC", "4242 far-away-pc 0\n", 60, false, PresenceWriteResult::Written},
      {"lock from a clock far ahead", "4242 far-away-pc 0\n", -60, false,
       PresenceWriteResult::Written},
      {"fresh lock of a dead process here", std::to_string(DeadPid()) + " " + host + " 0\n", 0,
       false, PresenceWriteResult::Written},
      {"old lock and a left-over breaker", "", 60, true, PresenceWriteResult::Written},
      {"fresh lock of another PC", "4242 far-away-pc 0\n", 0, false, PresenceWriteResult::Busy},
      {"fresh lock of a live process here", std::to_string(getpid()) + " " + host + " 0\n", 0,
       false, PresenceWriteResult::Busy},
      {"fresh lock not written yet", "", 0, false, PresenceWriteResult::Busy},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
    const std::string lock = LockPathFor(dir / "FOLLOWME.DAT");
    dir.Write("FOLLOWME.DAT.LCK", c.holder);
    SetAge(lock, c.ageSeconds);
    if (c.staleBreaker) {
      dir.Write("FOLLOWME.DAT.LCK.BRK", "");
      SetAge(lock + ".BRK", 60);
    }
    // Shorter than the stale age, so only the holder's record can free a fresh lock, and
    // longer than one check against the file system's clock.
    PresenceWriteOptions options;
    options.lockWaitMs = 800;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WritePresenceLine(dir / "FOLLOWME.DAT", "AB", "AB:x", options), c.expected) << c.what;
    const auto waited = std::chrono::steady_clock::now() - start;

    if (c.expected == PresenceWriteResult::Written) {
      EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:x\r\n") << c.what;
      EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"}) << c.what;
    } else {
      EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\n") << c.what;
      EXPECT_TRUE(std::filesystem::exists(lock)) << c.what << ": a live lock was removed";
      EXPECT_GE(waited, std::chrono::milliseconds(800)) << c.what;
      EXPECT_LT(waited, std::chrono::seconds(10)) << c.what;
    }
  }
}

TEST(FileLock, HeldLockMakesTheUpdateFailWithTheMessageAfterTheWait) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  {
    FileLock other(LockPathFor(dir / "FOLLOWME.DAT"));
    ASSERT_TRUE(other.held());
    FileLock second(LockPathFor(dir / "FOLLOWME.DAT"), {.waitMs = 50});
    EXPECT_EQ(second.state(), FileLockState::Busy);

    MessageRecorder messages;
    UpdateFollowMe("AB", dir / "FOLLOWME.DAT", "x", true);
    EXPECT_EQ(messages.shown, std::vector<std::string>{FollowMeErrorText()});
    EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\n");
  }
  // Released by the holder: the next update goes through.
  EXPECT_EQ(TryUpdateFollowMe("AB", dir / "FOLLOWME.DAT", "x"), PresenceWriteResult::Written);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});
}

TEST(FileLock, ReleaseLeavesAnotherHoldersLockAlone) {
  TempDir dir;
  const std::string lock = LockPathFor(dir / "FOLLOWME.DAT");
  std::optional<FileLock> judgedStale(std::in_place, lock);
  ASSERT_TRUE(judgedStale->held());
  ASSERT_EQ(unlink(lock.c_str()), 0);  // as a waiter does with a stale lock
  FileLock successor(lock, {.waitMs = 0});
  ASSERT_TRUE(successor.held());
  judgedStale.reset();
  EXPECT_TRUE(std::filesystem::exists(lock));
}

TEST(FileLock, MissingDirectoryIsUnusable) {
  TempDir dir;
  FileLock lock(dir.Dir() + "no-such-dir/FOLLOWME.DAT.LCK", {.waitMs = 0});
  EXPECT_EQ(lock.state(), FileLockState::Unusable);
}

}  // namespace
}  // namespace zolt
