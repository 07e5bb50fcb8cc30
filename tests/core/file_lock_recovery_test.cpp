// The presence lock where shares misbehave: a full share, leftovers of killed programs, a
// PC whose clock is off, a breaker that stalls, several waiters at one old breaker.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/file_lock.h"
#include "core/follow_me.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "support/file_age.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using namespace std::chrono_literals;
using test::SetAge;
using test::TempDir;

ino_t InodeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

int OpenFds() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}

// Runs body in a child; its exit status, or -1 when it did not end normally.
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A share with no space left: a 256 KB tmpfs, in a mount namespace of the child's own, filled
// up after the presence file was written. The lock whose record could not be written does
// not stay behind (every other PC would wait for it), and the message names the cause.
TEST(FileLockRecovery, AFullShareLeavesNoLockAndTheMessageSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TempDir dir;
  const std::string share = dir / "share";
  ASSERT_EQ(mkdir(share.c_str(), 0755), 0);
  const int seen = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("zolt-full", share.c_str(), "tmpfs", 0, "size=256k") != 0) {
      return 100;
    }
    const std::string file = share + "/FOLLOWME.DAT";
    if (!ReplaceFile(file, "SYS:ROSTER #01\r\nAB:in\r\n")) return 101;
    {
      FILE* filler = fopen((share + "/filler").c_str(), "we");
      std::string block(4096, 'x');
      while (filler && fwrite(block.data(), 1, block.size(), filler) == block.size() &&
             fflush(filler) == 0) {
      }
      if (filler) fclose(filler);
    }
    int result = 0;
    PresenceFailure failure;
    PresenceWriteOptions options;
    options.error = &failure.error;
    const auto start = std::chrono::steady_clock::now();
    failure.result = TryUpdateFollowMe("AB", file, "out", options);
    if (failure.result != PresenceWriteResult::WriteFailed) result |= 1;
    if (PresenceAdviceLine(failure) != Sjis("フォローミーＤＩＲの共有に空きがありません"))
      result |= 2;
    // Told at once, not after the lock wait.
    if (std::chrono::steady_clock::now() - start > 1500ms) result |= 4;
    for (const auto& entry : std::filesystem::directory_iterator(share)) {
      const std::string name = entry.path().filename().string();
      if (name != "FOLLOWME.DAT" && name != "filler") result |= 8;
    }
    std::string bytes;
    if (!ReadWholeFile(file, bytes) || bytes != "SYS:ROSTER #01\r\nAB:in\r\n") result |= 16;
    // Space again: the next update lands.
    unlink((share + "/filler").c_str());
    if (TryUpdateFollowMe("AB", file, "out") != PresenceWriteResult::Written) result |= 32;
    return result;
  });
  EXPECT_EQ(seen, 0) << "1: result, 2: cause line, 4: waited, 8: files left, 16: file changed, "
                        "32: not written once space is back";
}

// Work files of programs killed while they waited or held the lock, and the names breakers
// took locks away to, are swept once old; a young one (a PC waiting now) is kept.
TEST(FileLockRecovery, OldWorkFilesAreSweptAndYoungOnesKept) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  const char* old[] = {"FOLLOWME.DAT.LCK.00000000000000aa",
                       "FOLLOWME.DAT.LCK.00000000000000bb.OLD"};
  for (const char* name : old) {
    dir.Write(name, "");
    SetAge(dir / name, 3 * 24 * 3600);
  }
  dir.Write("FOLLOWME.DAT.LCK.00000000000000cc", "");  // a PC that waits for the lock now
  dir.Write("FOLLOWME.DAT.LCK.notours", "");
  SetAge(dir / "FOLLOWME.DAT.LCK.notours", 3 * 24 * 3600);
  ASSERT_EQ(TryUpdateFollowMe("AB", file, "x"), PresenceWriteResult::Written);
  EXPECT_EQ(dir.Names(),
            (std::vector<std::string>{"FOLLOWME.DAT", "FOLLOWME.DAT.LCK.00000000000000cc",
                                      "FOLLOWME.DAT.LCK.notours"}));
}

// A program that ends (SIGTERM at a logout: its handler ends the program) while a worker
// thread waits for another PC's lock leaves no work file behind.
TEST(FileLockRecovery, AProgramEndedWhileItWaitsForALockLeavesNoWorkFile) {
#if defined(__SANITIZE_ADDRESS__)
  // The child ends with exit() while its waiting thread still runs: the leak check at exit
  // and the report of that thread then wait for each other and the child never ends.
  GTEST_SKIP() << "not under AddressSanitizer";
#endif
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  dir.Write("FOLLOWME.DAT.LCK", "4242 far-away-pc 0 - 0123456789abcdef\n");
  const std::string file = dir / "FOLLOWME.DAT";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, nullptr);
    std::thread([file] {
      PresenceWriteOptions options;
      options.lockWaitMs = 30000;
      TryUpdateFollowMe("AB", file, "x", options);
    }).detach();
    int signal = 0;
    sigwait(&term, &signal);
    std::exit(0);
  }
  bool waiting = false;
  for (int i = 0; i < 100 && !waiting; ++i) {
    std::this_thread::sleep_for(20ms);
    waiting = dir.Names().size() == 3;
  }
  EXPECT_TRUE(waiting) << "the child never made its work file";
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"FOLLOWME.DAT", "FOLLOWME.DAT.LCK"}));
}

// A PC whose clock is a minute off judges breaker files, as it judges locks, by the server's
// clock: a fresh breaker of another PC stays (a clock ahead took it for old), and an old one
// goes (a clock behind never took it for old).
TEST(FileLockRecovery, BreakerFilesAreJudgedByTheServersClock) {
  struct Case {
    const char* what;
    int skewSeconds;
    int breakerAge;
    FileLockState expected;
  };
  const Case cases[] = {
      {"fresh breaker, clock ahead", 60, 0, FileLockState::Busy},
      {"old breaker, clock behind", -60, 60, FileLockState::Held},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string lock = dir / "FOLLOWME.DAT.LCK";
    dir.Write("FOLLOWME.DAT.LCK", "4242 far-away-pc 0 - 0123456789abcdef\n");
    SetAge(lock, 60);
    dir.Write("FOLLOWME.DAT.LCK.BRK", "");
    SetAge(lock + ".BRK", c.breakerAge);
    const ino_t breaker = InodeOf(lock + ".BRK");
    const int skew = c.skewSeconds;
    SetClockForTest([skew] { return LocalFromEpoch(std::time(nullptr) + skew); });
    FileLockOptions options;
    options.waitMs = 1500;
    FileLockState state;
    {
      FileLock taken(lock, options);
      state = taken.state();
    }
    SetClockForTest({});
    EXPECT_EQ(state, c.expected) << c.what;
    if (c.expected == FileLockState::Busy) {
      EXPECT_EQ(InodeOf(lock + ".BRK"), breaker) << c.what << ": another PC's breaker was removed";
    }
  }
}

// Several waiters at an old breaker left by a dead process: one removes it, and the others,
// finding it gone, wait on; nobody takes the lock for unusable.
TEST(FileLockRecovery, WaitersRacingToRemoveAnOldBreakerAllGetTheLock) {
  for (int round = 0; round < 20; ++round) {
    TempDir dir;
    const std::string lock = dir / "FOLLOWME.DAT.LCK";
    dir.Write("FOLLOWME.DAT.LCK", "");
    SetAge(lock, 60);
    dir.Write("FOLLOWME.DAT.LCK.BRK", "");
    SetAge(lock + ".BRK", 60);
    std::atomic<int> held{0}, unusable{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 6; ++i) {
      waiters.emplace_back([&] {
        FileLockOptions options;
        options.waitMs = 3000;
        FileLock taken(lock, options);
        (taken.held() ? held : unusable)++;
      });
    }
    for (std::thread& waiter : waiters) waiter.join();
    ASSERT_EQ(unusable.load(), 0) << "round " << round;
    ASSERT_EQ(held.load(), 6) << "round " << round;
  }
}

// Breaking a stale lock leaves no file of the breaker open (sshfs keeps a file removed while
// open for as long as it is open).
TEST(FileLockRecovery, BreakingAStaleLockLeavesNothingOpen) {
  TempDir dir;
  const std::string lock = dir / "FOLLOWME.DAT.LCK";
  FileLockOptions options;
  options.waitMs = 500;
  { FileLock warm(lock, options); }  // the one-time opens of the lock code
  dir.Write("FOLLOWME.DAT.LCK", "4242 far-away-pc 0 - 0123456789abcdef\n");
  SetAge(lock, 60);
  const int before = OpenFds();
  {
    FileLock taken(lock, options);
    ASSERT_TRUE(taken.held());
    EXPECT_EQ(OpenFds(), before + 1);  // the lock itself
  }
  EXPECT_EQ(OpenFds(), before);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

// A breaker that stalls (its share's calls delayed by strace) between judging an old lock
// and taking it away, for longer than the stale age: meanwhile another PC breaks the old lock
// and holds a fresh one. The stalled breaker then takes that fresh lock, and fences its
// holder too: the holder's new version cannot land beside the next holder's.
TEST(FileLockRecovery, AStalledBreakerFencesTheHolderWhoseLockItTook) {
  if (system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is missing";
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  const std::string lock = LockPathFor(file);
  dir.Write("FOLLOWME.DAT.LCK", "4242 far-away-pc 0 - 0123456789abcdef\n");
  SetAge(lock, 60);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::fflush(nullptr);
  const pid_t breaker = fork();
  if (breaker == 0) {
    char byte;
    if (read(go[0], &byte, 1) != 1) _exit(100);
    FileLockOptions options;
    options.staleSeconds = 1;
    options.waitMs = 8000;
    FileLock taken(lock, options);
    _exit(taken.held() ? 0 : 1);
  }
  const std::string trace = "strace -qq -f -o /dev/null -p " + std::to_string(breaker) +
                            " -e trace=unlink,rename -e inject=unlink:delay_enter=2500000:when=1"
                            " -e inject=rename:delay_enter=2500000:when=1 & echo $! > " +
                            (dir / "strace.pid");
  ASSERT_EQ(system(trace.c_str()), 0);
  bool traced = false;
  for (int i = 0; i < 200 && !traced; ++i) {
    std::this_thread::sleep_for(10ms);
    std::string status;
    ReadWholeFile("/proc/" + std::to_string(breaker) + "/status", status);
    traced = status.find("TracerPid:\t0\n") == std::string::npos;
  }
  ASSERT_TRUE(traced);
  ASSERT_EQ(write(go[1], "x", 1), 1);
  // Wait until the breaker has judged the old lock (its breaker file is there), then let its
  // breaker file grow old, break the old lock and hold a fresh one.
  for (int i = 0; i < 200 && !dir.Exists("FOLLOWME.DAT.LCK.BRK"); ++i)
    std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(dir.Exists("FOLLOWME.DAT.LCK.BRK"));
  FileLockOptions options;
  options.staleSeconds = 1;
  options.waitMs = 4000;
  FileLock fresh(lock, options);
  ASSERT_TRUE(fresh.held());
  ASSERT_FALSE(fresh.workPath().empty());
  int status = 0;
  ASSERT_EQ(waitpid(breaker, &status, 0), breaker);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The stalled breaker got the lock after all; the holding it took cannot land.
  EXPECT_FALSE(fresh.StillHeld());
  EXPECT_FALSE(ReplaceFile(file, "SYS:ROSTER #01\r\nOLD:copy\r\n", 0644, fresh.workPath()));
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\n");
  std::string tracer;
  ReadWholeFile(dir / "strace.pid", tracer);
  if (const int pid = std::atoi(tracer.c_str()); pid > 0) kill(pid, SIGTERM);
}

}  // namespace
}  // namespace zolt
