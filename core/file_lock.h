// A lock file beside a shared file, so that updates from several processes and PCs do not
// overwrite each other. It is created exclusively (O_CREAT|O_EXCL, which network shares
// honour too) and holds "pid host time machine nonce" of its holder: machine tells PCs with
// the same host name apart, nonce tells this holding from any other.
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
  Unusable,  // the lock cannot be had at all: missing directory, no right to create the lock
             // file, or a lock that can never be removed (a directory of that name, a stale
             // lock the user may not delete); known at once, without the wait
};

// Held from construction until destruction. A lock file that belongs to nobody alive (older
// than staleSeconds, or of a dead process of this same machine) is removed and taken over;
// so is anything else of that name (a link, a FIFO) by its own age. A directory there is
// refused.
class FileLock {
 public:
  FileLock(std::string lockPath, const FileLockOptions& options = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  FileLockState state() const { return state_; }
  bool held() const { return state_ == FileLockState::Held; }
  // Why the lock is Unusable when the system said so (ENOSPC: the record could not be
  // written, and the lock is gone again); 0 otherwise.
  int error() const { return error_; }
  // The lock file still holds this holding's record: false once another process judged it
  // stale and broke it. Reads the lock file.
  bool StillHeld() const;
  // A file of this holding beside the lock (file-system name), made before the lock: write
  // the new version there and rename it into place. Whoever breaks this lock as stale
  // removes it first, so a holder that stalled past the stale age cannot land the old copy
  // it made afterwards. Empty when it could not be made (then use a temporary file of your
  // own).
  const std::string& workPath() const { return workPath_; }

 private:
  std::string nativePath_;
  FileLockState state_ = FileLockState::Busy;
  int fd_ = -1;
  int error_ = 0;
  std::string record_;  // what this holder wrote into the lock file
  std::string workPath_;
};

// The lock file used for the file at path.
std::string LockPathFor(const std::string& path);

// The host name the lock file at lockPath names; "" when there is none or it is unreadable.
std::string LockHolderHost(const std::string& lockPath);

// What names this machine in a lock file: a token made of the machine id (/etc/machine-id,
// or the file named by ZOLT_MACHINE_ID_FILE), the boot id and the pid namespace. Empty when
// neither id can be read: then no lock is judged by its process, only by its age.
std::string MachineToken();

}  // namespace zolt
