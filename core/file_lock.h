// A lock file beside a shared file, so that updates from several processes and PCs do not
// overwrite each other. It is created exclusively (O_CREAT|O_EXCL, which network shares
// honour too) and holds "pid host time" of its holder.
#pragma once

#include <sys/types.h>

#include <string>

namespace zolt {

struct FileLockOptions {
  // Give up after waiting this long for the holder to finish.
  int waitMs = 2000;
  // A lock file older than this (by the file system's clock) is left over from a holder that
  // died, and is removed.
  int staleSeconds = 10;
};

enum class FileLockState {
  Held,
  Busy,      // another holder kept it for the whole wait
  Unusable,  // the lock file cannot be created at all (missing or read-only directory)
};

// Held from construction until destruction. A lock file that belongs to nobody alive (older
// than staleSeconds, or of a dead process on this host) is removed and taken over.
class FileLock {
 public:
  FileLock(std::string lockPath, const FileLockOptions& options = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  FileLockState state() const { return state_; }
  bool held() const { return state_ == FileLockState::Held; }

 private:
  std::string nativePath_;
  FileLockState state_ = FileLockState::Busy;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The lock file used for the file at path.
std::string LockPathFor(const std::string& path);

}  // namespace zolt
