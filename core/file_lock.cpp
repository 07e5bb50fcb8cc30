#include "core/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

#include "platform/files.h"

namespace zolt {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waiting for the cheap checks alone would miss a stale lock on a share whose clock differs
// from ours; this often the age is measured against the file system's own clock.
constexpr milliseconds kServerClockCheckEvery{500};
// Short polls: a lock is held for a few milliseconds, and a waiter that sleeps long loses
// every turn to holders that come back at once.
constexpr int kMaxSleepMs = 4;

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

double Seconds(const timespec& t) {
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double NowSeconds() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return Seconds(now);
}

// True when the lock file names a process of this host that no longer exists.
bool HolderIsGoneHere(const std::string& lockPath) {
  int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char buffer[512];
  ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (n <= 0) return false;  // not written yet: judged by age only
  buffer[n] = '\0';
  long pid = 0;
  char host[256] = {};
  if (sscanf(buffer, "%ld %255s", &pid, host) != 2 || pid <= 0) return false;
  if (HostName() != host) return false;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the lock file when its holder is gone. Judged again while holding a second, short
// lock (the breaker), so that two waiters never both remove a lock and one of them the fresh
// lock of the other; the breaker's own time stamp is the file system's "now".
bool BreakStaleLock(const std::string& lockPath, int staleSeconds, bool checkServerClock) {
  struct stat lockStat;
  if (stat(lockPath.c_str(), &lockStat) != 0) return errno == ENOENT;
  bool candidate = checkServerClock || HolderIsGoneHere(lockPath) ||
                   std::fabs(NowSeconds() - Seconds(lockStat.st_mtim)) > staleSeconds;
  if (!candidate) return false;

  std::string breakerPath = lockPath + ".BRK";
  int breaker = open(breakerPath.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (breaker < 0) {
    struct stat breakerStat;
    // A breaker is held for microseconds; an old one was left by a process that died.
    if (errno == EEXIST && stat(breakerPath.c_str(), &breakerStat) == 0 &&
        std::fabs(NowSeconds() - Seconds(breakerStat.st_mtim)) > staleSeconds) {
      unlink(breakerPath.c_str());
    }
    return false;
  }
  bool broken = false;
  struct stat breakerStat;
  if (fstat(breaker, &breakerStat) == 0) {
    if (stat(lockPath.c_str(), &lockStat) != 0) {
      broken = errno == ENOENT;
    } else if (std::fabs(Seconds(breakerStat.st_mtim) - Seconds(lockStat.st_mtim)) > staleSeconds ||
               HolderIsGoneHere(lockPath)) {
      broken = unlink(lockPath.c_str()) == 0 || errno == ENOENT;
    }
  }
  unlink(breakerPath.c_str());
  close(breaker);
  return broken;
}

void WriteHolder(int fd) {
  std::string text = std::to_string(getpid()) + " " + HostName() + " " +
                     std::to_string(static_cast<long long>(time(nullptr))) + "\n";
  // The holder record only helps stale-lock recovery; a short write leaves the age rule.
  ssize_t written = write(fd, text.data(), text.size());
  (void)written;
}

int JitteredSleepMs(int base) {
  thread_local std::minstd_rand random(
      static_cast<unsigned>(getpid()) ^
      static_cast<unsigned>(SteadyClock::now().time_since_epoch().count()));
  return base + static_cast<int>(random() % static_cast<unsigned>(base + 1));
}

}  // namespace

std::string LockPathFor(const std::string& path) {
  return path + ".LCK";
}

FileLock::FileLock(std::string lockPath, const FileLockOptions& options)
    : nativePath_(NativePath(lockPath)) {
  const auto start = SteadyClock::now();
  const auto deadline = start + milliseconds(std::max(0, options.waitMs));
  auto nextServerClockCheck = start + kServerClockCheckEvery;
  int sleepMs = 1;
  for (;;) {
    int fd = open(nativePath_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
      WriteHolder(fd);
      struct stat own;
      if (fstat(fd, &own) == 0) {
        device_ = own.st_dev;
        inode_ = own.st_ino;
      }
      fd_ = fd;
      state_ = FileLockState::Held;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) {
      state_ = FileLockState::Unusable;
      return;
    }
    auto now = SteadyClock::now();
    bool checkServerClock = now >= nextServerClockCheck;
    if (checkServerClock) nextServerClockCheck = now + kServerClockCheckEvery;
    bool broken = BreakStaleLock(nativePath_, options.staleSeconds, checkServerClock);
    now = SteadyClock::now();
    if (now >= deadline) {
      state_ = FileLockState::Busy;
      return;
    }
    if (broken) continue;
    auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
    std::this_thread::sleep_for(std::min(milliseconds(JitteredSleepMs(sleepMs)), left));
    sleepMs = std::min(sleepMs * 2, kMaxSleepMs);
  }
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  // Removed only while it is still this lock: a holder judged stale may have lost it.
  struct stat current;
  if (stat(nativePath_.c_str(), &current) == 0 && current.st_dev == device_ &&
      current.st_ino == inode_) {
    unlink(nativePath_.c_str());
  }
  close(fd_);
}

}  // namespace zolt
