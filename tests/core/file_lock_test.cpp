// The lock file beside the presence file: exclusive, released always, stale ones recovered,
// a live one waited for within a bound.
#include "core/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/follow_me.h"
#include "platform/files.h"
#include "support/file_age.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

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

// A holder record as this program writes it, for process pid on this host.
std::string RecordOf(long pid, const std::string& machine = MachineToken()) {
  return std::to_string(pid) + " " + ThisHost() + " 0 " + machine + " 0123456789abcdef\n";
}

using test::SetAge;

TEST(FileLock, LeftoverLocksAreRecoveredLiveOnesAreWaitedFor) {
  struct Case {
    const char* what;
    std::string holder;  // content of the lock file
    int ageSeconds;
    bool staleBreaker;  // a breaker left by a process that died meanwhile
    PresenceWriteResult expected;
    const char* linkTo = nullptr;  // the lock is a symbolic link to this instead
  };
  const std::string host = ThisHost();
  const Case cases[] = {
      {"old lock of another PC", "4242 far-away-pc 0\n", 60, false, PresenceWriteResult::Written},
      {"lock from a clock far ahead", "4242 far-away-pc 0\n", -60, false,
       PresenceWriteResult::Written},
      {"fresh lock of a dead process here", RecordOf(DeadPid()), 0, false,
       PresenceWriteResult::Written},
      {"old lock and a left-over breaker", "", 60, true, PresenceWriteResult::Written},
      {"fresh lock of another PC", "4242 far-away-pc 0\n", 0, false, PresenceWriteResult::Busy},
      {"fresh lock of a live process here", RecordOf(getpid()), 0, false,
       PresenceWriteResult::Busy},
      // A PC with the same host name (a cloned image): its process ids mean nothing here.
      {"fresh lock of a dead pid on another machine of this name",
       RecordOf(DeadPid(), "0000other0000/boot"), 0, false, PresenceWriteResult::Busy},
      // An older program wrote no machine token: judged by age only.
      {"fresh lock of a dead pid without machine token",
       std::to_string(DeadPid()) + " " + host + " 0\n", 0, false, PresenceWriteResult::Busy},
      {"fresh lock not written yet", "", 0, false, PresenceWriteResult::Busy},
      // A link in the lock's place is judged by its own age, as any other file there.
      {"old dangling link", "", 60, false, PresenceWriteResult::Written, "no-such-file"},
      {"old looping link", "", 60, false, PresenceWriteResult::Written, "FOLLOWME.DAT.LCK"},
      {"fresh dangling link", "", 0, false, PresenceWriteResult::Busy, "no-such-file"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
    const std::string lock = LockPathFor(dir / "FOLLOWME.DAT");
    if (c.linkTo) {
      ASSERT_EQ(symlink(c.linkTo, lock.c_str()), 0);
    } else {
      dir.Write("FOLLOWME.DAT.LCK", c.holder);
    }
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
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(lock)))
          << c.what << ": a live lock was removed";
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

    // The message names the PC that holds the lock, not a setting to change.
    MessageRecorder messages;
    UpdateFollowMe("AB", dir / "FOLLOWME.DAT", "x", true);
    const std::string text =
        FollowMeErrorText(PresenceFailure{PresenceWriteResult::Busy, ThisHost(), false});
    EXPECT_EQ(messages.shown, std::vector<std::string>{text});
    EXPECT_EQ(text.substr(0, text.find('\r')),
              FollowMeErrorText().substr(0, FollowMeErrorText().find('\r')));
    EXPECT_NE(text.find(ThisHost()), std::string::npos);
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

TEST(FileLock, MachineTokenComesFromTheNamedMachineIdFile) {
  TempDir dir;
  dir.Write("machine-id", "4c4f43414c\n");
  const std::string own = MachineToken();
  ASSERT_EQ(setenv("ZOLT_MACHINE_ID_FILE", (dir / "machine-id").c_str(), 1), 0);
  const std::string named = MachineToken();
  unsetenv("ZOLT_MACHINE_ID_FILE");
  EXPECT_EQ(named.rfind("4c4f43414c/", 0), 0u) << named;
  EXPECT_NE(named, own);
  EXPECT_EQ(MachineToken(), own);
}

// The waits that no holder can end are cut short: the user hears at once, not after the
// whole wait at every update.
constexpr int kLongWaitMs = 3000;

struct Outcome {
  FileLockState state;
  std::chrono::milliseconds took;
};

Outcome TryLock(const std::string& lockPath) {
  const auto start = std::chrono::steady_clock::now();
  FileLock lock(lockPath, {.waitMs = kLongWaitMs});
  return {lock.state(), std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)};
}

TEST(FileLock, LocksThatCanNeverBeHadAreUnusableAtOnce) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string lock = LockPathFor(dir / "FOLLOWME.DAT");
  const Outcome missingDir = TryLock(dir.Dir() + "no-such-dir/FOLLOWME.DAT.LCK");
  EXPECT_EQ(missingDir.state, FileLockState::Unusable);
  ASSERT_EQ(mkdir(lock.c_str(), 0755), 0);
  const Outcome directory = TryLock(lock);
  EXPECT_EQ(directory.state, FileLockState::Unusable);
  EXPECT_LT(directory.took.count(), kLongWaitMs / 3);

  MessageRecorder messages;
  UpdateFollowMe("AB", dir / "FOLLOWME.DAT", "x", true);
  EXPECT_EQ(messages.shown, std::vector<std::string>{FollowMeErrorText(
                                PresenceFailure{PresenceWriteResult::WriteFailed, {}, false})});
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\n");
}

// A holder that stalls past the stale age after reading the file: the waiter that breaks its
// lock takes the holder's work file first, so the copy the holder made from its old read
// never lands over what was written meanwhile.
TEST(FileLock, AHolderWhoseLockWasBrokenCannotLandItsOldCopy) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\nAB:1\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  const std::string lockPath = LockPathFor(file);
  {
    FileLock stalled(lockPath);
    ASSERT_TRUE(stalled.held());
    ASSERT_FALSE(stalled.workPath().empty());
    SetAge(lockPath, 60);  // the stall
    PresenceWriteOptions options;
    options.lockWaitMs = 800;
    ASSERT_EQ(WritePresenceLine(file, "AB", "AB:2", options), PresenceWriteResult::Written);
    EXPECT_FALSE(stalled.StillHeld());
    // The holder comes back with its copy of the first version.
    EXPECT_FALSE(ReplaceFile(file, "SYS:ROSTER #01\r\nAB:1\r\nCD:x\r\n", 0644, stalled.workPath()));
    EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:2\r\n");
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});
}

// A lock taken inside another pid namespace (a container, "unshare --pid") names a process id
// that means nothing here, even where one of that number is missing here: it is judged by its
// age alone, and a fresh one is not broken.
TEST(FileLock, AFreshLockFromAnotherPidNamespaceIsNotBroken) {
  if (geteuid() != 0 || system("unshare --pid --fork --mount-proc true 2>/dev/null") != 0) {
    GTEST_SKIP() << "unshare --pid needs root";
  }
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string lockPath = LockPathFor(dir / "FOLLOWME.DAT");
  // The holder's pid in its namespace is made one that no process here has.
  constexpr long kPidThere = 424243;
  ASSERT_NE(kill(kPidThere, 0), 0);
  const std::string command =
      "unshare --pid --fork --kill-child --mount-proc sh -c 'echo " +
      std::to_string(kPidThere - 1) +
      " >/proc/sys/kernel/ns_last_pid; \"$0\" \"$1\" X 0 --then-hold-lock' " ZOLT_BUILD_DIR
      "/follow_me_worker '" +
      (dir / "FOLLOWME.DAT") + "' >'" + (dir / "holder.out") + "' 2>&1 & echo $!";
  FILE* started = popen(command.c_str(), "r");
  ASSERT_NE(started, nullptr);
  long unsharePid = 0;
  ASSERT_EQ(fscanf(started, "%ld", &unsharePid), 1);
  pclose(started);
  for (int i = 0; i < 200 && dir.Read("holder.out").find("holding") == std::string::npos; ++i) {
    usleep(20000);
  }
  ASSERT_NE(dir.Read("holder.out").find("holding"), std::string::npos);
  long pid = 0;
  ASSERT_EQ(sscanf(dir.Read("FOLLOWME.DAT.LCK").c_str(), "%ld", &pid), 1);
  EXPECT_EQ(pid, kPidThere);
  PresenceWriteOptions options;
  options.lockWaitMs = 800;
  EXPECT_EQ(WritePresenceLine(dir / "FOLLOWME.DAT", "AB", "AB:x", options),
            PresenceWriteResult::Busy);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\n");
  // The namespace's first process: its end ends the holder.
  kill(pid_t(unsharePid), SIGKILL);
}

// Runs body as the unprivileged user "nobody" and returns the text it gave back; the
// superuser may do what these cases are about.
std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  const int status = test::InChildAsOrdinaryUser([&] {
    close(out[0]);
    const std::string text = body();
    return write(out[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 1;
  });
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  return status == 0 ? text : "the unprivileged child failed: " + std::to_string(status);
}

const char* StateName(FileLockState state) {
  switch (state) {
    case FileLockState::Held:
      return "held";
    case FileLockState::Busy:
      return "busy";
    case FileLockState::Unusable:
      return "unusable";
  }
  return "?";
}

// A holder of another user, on this machine: the check of its process answers EPERM, and it
// lives. As root, the lock holder is this test process and the waiter is "nobody".
TEST(FileLock, OtherUsersCasesAsAnUnprivilegedUser) {
  if (geteuid() != 0) GTEST_SKIP() << "making files of another user needs root (as in CI)";
  const long otherUsersPid = getpid();
  TempDir dir;
  ASSERT_EQ(chmod(dir.Dir().c_str(), 0777), 0);
  // Live lock of another user: waited for the whole wait, then busy; the lock stays.
  // Modes set by chmod: mkdir would apply the umask.
  auto makeDir = [&](const char* name, mode_t mode) {
    return mkdir((dir / name).c_str(), 0700) == 0 && chmod((dir / name).c_str(), mode) == 0;
  };
  ASSERT_TRUE(makeDir("live", 0777));
  dir.Write("live/FOLLOWME.DAT.LCK", RecordOf(otherUsersPid));
  // No right to create the lock: at once.
  ASSERT_TRUE(makeDir("readonly", 0755));
  // A stale lock the user may not remove (sticky directory, the lock of another user).
  ASSERT_TRUE(makeDir("sticky", 01777));
  dir.Write("sticky/FOLLOWME.DAT.LCK", RecordOf(DeadPid(), "0000other0000/boot"));
  SetAge(dir / "sticky/FOLLOWME.DAT.LCK", 60);
  // A presence file of another user that this user may not write, in a shared directory.
  ASSERT_TRUE(makeDir("shared", 0777));
  dir.Write("shared/FOLLOWME.DAT", "SYS:ROSTER #01\r\n");

  const std::string seen = AsUnprivilegedUser([&] {
    std::string text;
    for (const char* sub : {"live", "readonly", "sticky"}) {
      const Outcome outcome = TryLock(dir / (std::string(sub) + "/FOLLOWME.DAT.LCK"));
      text += std::string(sub) + "=" + StateName(outcome.state) +
              (outcome.took.count() < kLongWaitMs / 3 ? " at once\n" : " after the wait\n");
    }
    const PresenceWriteResult shared = TryUpdateFollowMe("AB", dir / "shared/FOLLOWME.DAT", "x");
    text += "shared=" +
            std::string(shared == PresenceWriteResult::WriteFailed ? "refused" : "written") + "\n";
    return text;
  });
  EXPECT_EQ(seen,
            "live=busy after the wait\n"
            "readonly=unusable at once\n"
            "sticky=unusable at once\n"
            "shared=refused\n");
  EXPECT_EQ(dir.Read("live/FOLLOWME.DAT.LCK"), RecordOf(otherUsersPid));
  EXPECT_EQ(dir.Read("shared/FOLLOWME.DAT"), "SYS:ROSTER #01\r\n");
}

}  // namespace
}  // namespace zolt
