#include "core/file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <thread>

#include "platform/clock.h"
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
// An exclusive create that fails for no clear reason while no lock file is there is tried
// this often before the lock is taken as unusable (the lock may have gone in between).
constexpr int kUnclearFailuresAllowed = 3;

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

double Seconds(const timespec& t) {
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// This PC's clock (the program's one clock): on a share it may differ from the server's.
double NowSeconds() {
  return double(NowEpoch());
}

// The server's "now" as the time stamp of a write into a file of our own (the holding's work
// file), or this PC's clock when there is none to write.
double ServerNowSeconds(const std::string& stampPath) {
  int fd = stampPath.empty() ? -1 : open(stampPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return NowSeconds();
  struct stat st;
  const bool stamped = pwrite(fd, "\n", 1, 0) == 1 && fstat(fd, &st) == 0;
  close(fd);
  return stamped ? Seconds(st.st_mtim) : NowSeconds();
}

// The first word of a small file, "" when it cannot be read.
std::string FirstWordOf(const char* path) {
  std::string word;
  if (FILE* file = fopen(path, "re")) {
    char buffer[128] = {};
    if (fscanf(file, "%127s", buffer) == 1) word = buffer;
    fclose(file);
  }
  return word;
}

int OpenRecord(const std::string& lockPath) {
  return open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
}

std::string ReadRecordFrom(int fd) {
  RefreshCachedAttributes(fd);  // a record of another length read cut would name nobody
  char buffer[512];
  const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string ReadLockRecord(const std::string& lockPath) {
  const int fd = OpenRecord(lockPath);
  if (fd < 0) return {};
  std::string record = ReadRecordFrom(fd);
  close(fd);
  return record;
}

// True when the lock file names a process of this same machine that no longer exists. A
// lock of another machine, or of an older program that wrote no machine token, is judged
// by its age only: its process id means nothing here.
bool HolderIsGoneHere(const std::string& lockPath) {
  const std::string record = ReadLockRecord(lockPath);
  if (record.empty()) return false;  // not written yet: judged by age only
  long pid = 0;
  long long since = 0;
  char host[256] = {};
  char machine[256] = {};
  if (sscanf(record.c_str(), "%ld %255s %lld %255s", &pid, host, &since, machine) != 4 ||
      pid <= 0) {
    return false;
  }
  const std::string ownMachine = MachineToken();
  if (ownMachine.empty() || ownMachine != machine || HostName() != host) return false;
  // EPERM: the process lives, under another user.
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

enum class Create {
  Made,
  Exists,
  Cannot,   // a clear "no such directory" or "no right"
  Unclear,  // failed, and no lock file is there
};

// An exclusive create that tells "there is one already" from "there can be none". SFTP has
// no "exists" status: an existing file there fails with EPERM, so whatever is not a clear
// "no such directory" or "no right" is looked up before it counts as a failure.
Create CreateExclusive(const std::string& path, int& fd) {
  for (;;) {
    fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) return Create::Made;
    const int error = errno;
    if (error == EINTR) continue;
    if (error == EEXIST) return Create::Exists;
    if (error == ENOENT || error == ENOTDIR || error == EACCES || error == EROFS) {
      return Create::Cannot;
    }
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) return Create::Exists;
    errno = error;  // the create's own cause (ENOSPC on a full share), for the message
    return Create::Unclear;
  }
}

bool CannotEverRemove(int error) {
  return error == EACCES || error == EPERM || error == EISDIR || error == EROFS || error == EBUSY;
}

enum class Break { Broken, NotStale, Unremovable };

// The fifth word of a holder record: the nonce of that holding, "" when there is none.
std::string NonceOf(const std::string& record) {
  char words[5][256] = {};
  if (sscanf(record.c_str(), "%255s %255s %255s %255s %255s", words[0], words[1], words[2],
             words[3], words[4]) != 5) {
    return {};
  }
  const std::string nonce = words[4];
  const bool hex =
      nonce.size() == 16 && nonce.find_first_not_of("0123456789abcdef") == std::string::npos;
  return hex ? nonce : std::string();
}

std::string WorkFileOf(const std::string& lockPath, const std::string& nonce) {
  return lockPath + "." + nonce;
}

// Takes the work file from the holding a lock record names. A holder that only stalled and
// comes back later then finds no file to rename over the shared one, whatever it had read:
// the server runs the unlink and the holder's rename one after the other, and a rename that
// came first landed while the lock was still the holder's, before anyone else wrote.
void FenceHolder(const std::string& lockPath, const std::string& record) {
  const std::string nonce = NonceOf(record);
  if (!nonce.empty()) UnlinkWhenFree(WorkFileOf(lockPath, nonce));
}

// The name a breaker takes a stale lock away to: the lock's name, the breaker's nonce.
std::string TakenLockOf(const std::string& lockPath, const std::string& nonce) {
  return WorkFileOf(lockPath, nonce) + ".OLD";
}

// Takes away a lock judged stale. The holder it was judged by is fenced before its name is
// free. The lock is then renamed to a name of this breaker rather than removed by name: a
// breaker that stalled since its judgement (longer than the stale age) may find the fresh
// lock of a later holder there, and what it took tells it so; that holding is fenced as
// well, so its update fails as one whose lock was broken and is tried again, instead of
// landing beside the next holder's.
Break TakeStaleLock(const std::string& lockPath, const std::string& breakerNonce) {
  const std::string judged = ReadLockRecord(lockPath);
  FenceHolder(lockPath, judged);
  const std::string taken = TakenLockOf(lockPath, breakerNonce);
  if (!RenameWhenFree(lockPath, taken)) {
    if (errno == ENOENT) return Break::Broken;  // taken by another breaker
    return CannotEverRemove(errno) ? Break::Unremovable : Break::NotStale;
  }
  const int fd = OpenRecord(taken);
  const std::string took = fd >= 0 ? ReadRecordFrom(fd) : std::string();
  if (took != judged) FenceHolder(lockPath, took);
  if (fd >= 0) {
    RemoveAndClose(taken, fd);
  } else {
    UnlinkWhenFree(taken);
  }
  return Break::Broken;
}

// Removes the lock file when its holder is gone. Judged again while holding a second, short
// lock (the breaker), so that two waiters never both remove a lock and one of them the fresh
// lock of the other; the breaker's own time stamp is the file system's "now". The lock's own
// times count (lstat): a link in its place is judged as any other file of that name. An old
// breaker file is judged by the server's clock too (stampPath: a file of ours to stamp).
Break BreakStaleLock(const std::string& lockPath, int staleSeconds, bool checkServerClock,
                     const std::string& stampPath, const std::string& breakerNonce) {
  struct stat lockStat;
  if (lstat(lockPath.c_str(), &lockStat) != 0)
    return errno == ENOENT ? Break::Broken : Break::NotStale;
  bool candidate = checkServerClock || HolderIsGoneHere(lockPath) ||
                   std::fabs(NowSeconds() - Seconds(lockStat.st_mtim)) > staleSeconds;
  if (!candidate) return Break::NotStale;

  const std::string breakerPath = lockPath + ".BRK";
  int breaker = -1;
  switch (CreateExclusive(breakerPath, breaker)) {
    case Create::Made:
      break;
    case Create::Cannot:
    case Create::Unclear:
      return Break::NotStale;  // the next create of the lock itself tells what is wrong
    case Create::Exists: {
      struct stat breakerStat;
      if (stat(breakerPath.c_str(), &breakerStat) != 0) return Break::NotStale;
      const double stamp = Seconds(breakerStat.st_mtim);
      // A breaker is held for microseconds; an old one was left by a process that died. This
      // PC's clock only says when to ask the server's: a PC whose clock is off would take
      // every breaker for old.
      if (!checkServerClock && std::fabs(NowSeconds() - stamp) <= staleSeconds)
        return Break::NotStale;
      if (std::fabs(ServerNowSeconds(stampPath) - stamp) <= staleSeconds) return Break::NotStale;
      // Gone already: another waiter removed it first.
      if (!UnlinkWhenFree(breakerPath) && CannotEverRemove(errno)) return Break::Unremovable;
      return Break::NotStale;
    }
  }
  Break result = Break::NotStale;
  struct stat breakerStat;
  const bool stamped = fstat(breaker, &breakerStat) == 0;
  if (stamped) {
    if (lstat(lockPath.c_str(), &lockStat) != 0) {
      if (errno == ENOENT) result = Break::Broken;
    } else if (std::fabs(Seconds(breakerStat.st_mtim) - Seconds(lockStat.st_mtim)) > staleSeconds ||
               HolderIsGoneHere(lockPath)) {
      result = TakeStaleLock(lockPath, breakerNonce);
    }
  }
  RemoveAndClose(breakerPath, breaker);
  return result;
}

std::string NewNonce() {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  unsigned long long nonce;
  {
    std::lock_guard<std::mutex> lock(mutex);
    nonce = random();
  }
  // A forked process carries on the same random sequence.
  nonce ^= static_cast<unsigned long long>(getpid()) << 40;
  char hex[17];
  snprintf(hex, sizeof hex, "%016llx", nonce);
  return hex;
}

std::string NewRecord(const std::string& nonce) {
  std::string machine = MachineToken();
  if (machine.empty()) machine = "-";
  return std::to_string(getpid()) + " " + HostName() + " " +
         std::to_string(static_cast<long long>(time(nullptr))) + " " + machine + " " + nonce + "\n";
}

// False with errno set when the record could not be written whole (a full share): a lock
// that names nobody would be taken for a live one by every other PC until it is stale.
bool WriteRecord(int fd, const std::string& record) {
  const ssize_t written = write(fd, record.data(), record.size());
  if (written == ssize_t(record.size())) return true;
  if (written >= 0) errno = ENOSPC;
  return false;
}

// The work files of this process's holdings, removed at exit as well: a program that ends
// while a worker thread waits for a lock (a logout's SIGTERM) never runs that holding's end.
std::mutex liveWorkFilesMutex;
std::set<std::string>& LiveWorkFiles() {
  static auto* files = new std::set<std::string>;
  return *files;
}

void RemoveLiveWorkFiles() {
  std::lock_guard lock(liveWorkFilesMutex);
  for (const std::string& file : LiveWorkFiles()) unlink(file.c_str());
}

void AddLiveWorkFile(const std::string& file) {
  static std::once_flag atExit;
  std::call_once(atExit, [] { std::atexit(RemoveLiveWorkFiles); });
  std::lock_guard lock(liveWorkFilesMutex);
  LiveWorkFiles().insert(file);
}

void DropLiveWorkFile(const std::string& file) {
  std::lock_guard lock(liveWorkFilesMutex);
  LiveWorkFiles().erase(file);
}

// A work file or a taken lock ("<lock>.<nonce>", "<lock>.<nonce>.OLD") of a holding or a
// breaker, by its name.
bool IsWorkFileName(std::string_view name, std::string_view lockName) {
  if (!name.starts_with(lockName) || name.size() <= lockName.size() ||
      name[lockName.size()] != '.') {
    return false;
  }
  std::string_view rest = name.substr(lockName.size() + 1);
  if (rest.ends_with(".OLD")) rest.remove_suffix(4);
  return rest.size() == 16 && rest.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A save takes milliseconds and a lock wait seconds; a work file this old by the server's
// clock was left by a program that was killed.
constexpr double kStaleWorkFileSeconds = 60;

// Removes the work files that programs killed while they held or waited for the lock left
// behind, once per lock and process, while this holding has the lock: by name and by age
// against the server's clock (the lock just made), so the work file of a live holding or of
// a PC that waits for the lock now is never touched.
void SweepOldWorkFiles(const std::string& lockPath, int lockFd) {
  static std::mutex sweptMutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(sweptMutex);
    if (!swept.insert(lockPath).second) return;
  }
  struct stat lockStat;
  if (fstat(lockFd, &lockStat) != 0) return;
  const std::size_t slash = lockPath.rfind('/');
  const std::string dirPath = slash == std::string::npos ? "." : lockPath.substr(0, slash + 1);
  const std::string lockName = slash == std::string::npos ? lockPath : lockPath.substr(slash + 1);
  DIR* dir = opendir(dirPath.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    if (!IsWorkFileName(entry->d_name, lockName)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (Seconds(lockStat.st_mtim) - Seconds(st.st_mtim) > kStaleWorkFileSeconds)
      unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

int JitteredSleepMs(int base) {
  thread_local std::minstd_rand random(
      static_cast<unsigned>(getpid()) ^
      static_cast<unsigned>(SteadyClock::now().time_since_epoch().count()));
  return base + static_cast<int>(random() % static_cast<unsigned>(base + 1));
}

// A lock file that no wait can ever free: a directory in its place, or a directory where
// this user may not remove (nor create) an entry.
bool NeverFreed(const std::string& lockPath) {
  struct stat st;
  if (lstat(lockPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  const std::size_t slash = lockPath.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : lockPath.substr(0, slash + 1);
  return access(dir.c_str(), W_OK | X_OK) != 0 && errno == EACCES;
}

}  // namespace

std::string LockPathFor(const std::string& path) {
  return path + ".LCK";
}

std::string LockHolderHost(const std::string& lockPath) {
  char host[256] = {};
  long pid = 0;
  const std::string record = ReadLockRecord(NativePath(lockPath));
  return sscanf(record.c_str(), "%ld %255s", &pid, host) == 2 ? std::string(host) : std::string();
}

std::string MachineToken() {
  static std::mutex mutex;
  static std::string cachedFor = "\x01";
  static std::string token;
  const char* override = std::getenv("ZOLT_MACHINE_ID_FILE");
  const std::string source = override ? override : "";
  std::lock_guard<std::mutex> lock(mutex);
  if (source != cachedFor) {
    std::string machine = override ? FirstWordOf(override) : FirstWordOf("/etc/machine-id");
    if (machine.empty() && !override) machine = FirstWordOf("/var/lib/dbus/machine-id");
    // The boot id sets apart cloned machines that kept the image's machine id.
    const std::string boot = FirstWordOf("/proc/sys/kernel/random/boot_id");
    // A pid only means something inside its own pid namespace: a container or sandbox that
    // shares the machine and boot ids has its own.
    struct stat ns;
    const std::string pidSpace = stat("/proc/self/ns/pid", &ns) == 0
                                     ? std::to_string(static_cast<unsigned long long>(ns.st_ino))
                                     : "-";
    token = machine.empty() && boot.empty() ? std::string() : machine + "/" + boot + "/" + pidSpace;
    cachedFor = source;
  }
  return token;
}

FileLock::FileLock(std::string lockPath, const FileLockOptions& options)
    : nativePath_(NativePath(lockPath)) {
  // The work file exists before the lock that names it, so that whoever finds the lock stale
  // can take the work file away (FenceHolder). Without it the holder writes as before.
  const std::string nonce = NewNonce();
  {
    const std::string work = WorkFileOf(nativePath_, nonce);
    int fd = -1;
    if (CreateExclusive(work, fd) == Create::Made) {
      close(fd);
      workPath_ = work;
      AddLiveWorkFile(work);
    }
  }
  const auto start = SteadyClock::now();
  const auto deadline = start + milliseconds(std::max(0, options.waitMs));
  auto nextServerClockCheck = start + kServerClockCheckEvery;
  int sleepMs = 1;
  int unclearFailures = 0;
  bool checkedRemovable = false;
  for (;;) {
    int fd = -1;
    const Create created = CreateExclusive(nativePath_, fd);
    if (created == Create::Made) {
      record_ = NewRecord(nonce);
      if (!WriteRecord(fd, record_)) {
        error_ = errno;
        RemoveAndClose(nativePath_, fd);
        state_ = FileLockState::Unusable;
        return;
      }
      fd_ = fd;
      state_ = FileLockState::Held;
      SweepOldWorkFiles(nativePath_, fd_);
      return;
    }
    // A clear "cannot" is final; an unclear one may be a lock that went meanwhile.
    if (created == Create::Cannot ||
        (created == Create::Unclear && ++unclearFailures >= kUnclearFailuresAllowed)) {
      error_ = errno;
      state_ = FileLockState::Unusable;
      return;
    }
    if (created == Create::Unclear) continue;
    unclearFailures = 0;
    if (!checkedRemovable) {
      checkedRemovable = true;
      if (NeverFreed(nativePath_)) {
        state_ = FileLockState::Unusable;
        return;
      }
    }
    auto now = SteadyClock::now();
    bool checkServerClock = now >= nextServerClockCheck;
    if (checkServerClock) nextServerClockCheck = now + kServerClockCheckEvery;
    const Break broken =
        BreakStaleLock(nativePath_, options.staleSeconds, checkServerClock, workPath_, nonce);
    if (broken == Break::Unremovable) {
      state_ = FileLockState::Unusable;
      return;
    }
    now = SteadyClock::now();
    if (now >= deadline) {
      state_ = FileLockState::Busy;
      return;
    }
    if (broken == Break::Broken) continue;
    auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
    std::this_thread::sleep_for(std::min(milliseconds(JitteredSleepMs(sleepMs)), left));
    sleepMs = std::min(sleepMs * 2, kMaxSleepMs);
  }
}

FileLock::~FileLock() {
  // Gone already when its rename landed, or taken by whoever broke this lock.
  if (!workPath_.empty()) {
    UnlinkWhenFree(workPath_);
    DropLiveWorkFile(workPath_);
  }
  if (fd_ < 0) return;
  // Removed only while it is still this holding: a holder judged stale may have lost it,
  // and on a share the inode number of a name does not tell a new file from the old one.
  // Removed while still open (RemoveAndClose): the waiters read the record all the while. An
  // SMB share that refuses the removal while any client has it open is waited for, or every
  // PC would wait the stale age.
  if (StillHeld()) {
    RemoveAndClose(nativePath_, fd_);
  } else {
    close(fd_);
  }
}

bool FileLock::StillHeld() const {
  return held() && ReadLockRecord(nativePath_) == record_;
}

}  // namespace zolt
