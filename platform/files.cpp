#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/sjis.h"

namespace zolt {
namespace {

std::mutex programDirMutex;
std::string programDir;

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::size_t CharWidth(std::string_view text, std::size_t at) {
  return IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

// "*" any run of characters, "?" one character, other characters without regard to case.
bool MatchMask(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0;
  std::size_t starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starM = ++m;
      starN = n;
      continue;
    }
    if (m < mask.size()) {
      std::size_t mw = CharWidth(mask, m), nw = CharWidth(name, n);
      bool same =
          mask[m] == '?' || (mw == nw && EqualNoCase(mask.substr(m, mw), name.substr(n, nw)));
      if (same) {
        m += mask[m] == '?' ? 1 : mw;
        n += nw;
        continue;
      }
    }
    if (starM == std::string_view::npos) return false;
    m = starM;
    starN += CharWidth(name, starN);
    n = starN;
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// The process's file-creation mask, read without changing it (umask() would, for a moment, for
// every thread).
mode_t CurrentUmask() {
  if (FILE* file = fopen("/proc/self/status", "re")) {
    char line[256];
    while (fgets(line, sizeof line, file)) {
      unsigned mask;
      if (sscanf(line, "Umask: %o", &mask) == 1) {
        fclose(file);
        return static_cast<mode_t>(mask);
      }
    }
    fclose(file);
  }
  return 022;
}

std::string DirectoryToList(const std::string& dir) {
  return dir.empty() ? "." : NativePath(dir);
}

bool IsRegularFile(const std::string& nativePath) {
  struct stat st;
  return stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

template <typename Visit>
void ForEachEntry(const std::string& dir, Visit visit) {
  DIR* d = opendir(DirectoryToList(dir).c_str());
  if (!d) return;
  while (dirent* entry = readdir(d)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!visit(std::string(name))) break;
  }
  closedir(d);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ParentOf(const std::string& nativePath) {
  std::size_t slash = nativePath.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return nativePath.substr(0, slash);
}

// A symbolic link is replaced through: its target gets the new content, the link stays. A
// link whose target cannot be reached (its directory not mounted, a loop) is no place to
// write: false with errno set, as for a file that may not be written, so the link is never
// replaced by a file of its own.
bool ReplaceTarget(const std::string& nativePath, std::string& target) {
  target = nativePath;
  struct stat st;
  if (lstat(nativePath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
  if (char* real = realpath(nativePath.c_str(), nullptr)) {
    target = real;
    free(real);
    return true;
  }
  // A link to a file not made yet is written through when the target's directory is there.
  for (int hops = 0; hops < 40; ++hops) {
    char link[PATH_MAX];
    const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
    if (n <= 0) return false;
    const std::string next(link, static_cast<std::size_t>(n));
    target = next[0] == '/' ? next : ParentOf(target) + "/" + next;
    if (lstat(target.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) continue;
      errno = EACCES;  // there after all, yet realpath failed: not reachable
      return false;
    }
    if (errno != ENOENT) return false;
    struct stat dir;
    if (stat(ParentOf(target).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) {
      errno = ENOENT;
      return false;
    }
    return true;
  }
  errno = ELOOP;
  return false;
}

// Temporary files of a replace: ".<name>.zolt-save-" and six characters of mkostemp.
constexpr std::string_view kTemporaryMark = ".zolt-save-";
constexpr std::size_t kTemporaryRandomChars = 6;
// A save takes milliseconds; a temporary file this old was left by a save that was killed.
constexpr std::time_t kStaleTemporarySeconds = 60;

std::string TemporaryPrefix(const std::string& base) {
  return "." + base + std::string(kTemporaryMark);
}

// Removes our own temporary files for base in dir (by name, owner and age) that a save killed
// midway left behind; a save running now elsewhere keeps its young one.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base) {
  // Once per file and process: a killed save is a save of an earlier run, and a directory scan
  // at every save would list a shared directory under its lock at every presence update.
  static std::mutex sweptMutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(sweptMutex);
    if (!swept.insert(dir + "/" + base).second) return;
  }
  const std::string prefix = TemporaryPrefix(base);
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const std::time_t now = std::time(nullptr);
  while (dirent* entry = readdir(d)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kTemporaryRandomChars || !name.starts_with(prefix)) continue;
    struct stat st;
    if (fstatat(dirfd(d), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    if (now - st.st_mtime < kStaleTemporarySeconds) continue;
    unlinkat(dirfd(d), entry->d_name, 0);
  }
  closedir(d);
}

// The file-system name of the directory of the program file; "" when it cannot be told.
const std::string& NativeProgramFileDir() {
  static const std::string dir = [] {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? ParentOf(std::string(exe, static_cast<std::size_t>(n))) : std::string();
  }();
  return dir;
}

// The file-system name of the installed data directory, "" when the program is not installed.
const std::string& NativeInstalledDataDir() {
  static const std::string dir = [] {
    const std::string& fileDir = NativeProgramFileDir();
    if (fileDir.empty()) return std::string();
    char* real = realpath((fileDir + "/" ZOLT_DATA_FROM_BIN).c_str(), nullptr);
    if (!real) return std::string();
    std::string data = real;
    free(real);
    struct stat st;
    return stat(data.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? data : std::string();
  }();
  return dir;
}

}  // namespace

const std::string& ProgramFileDir() {
  static const std::string dir = WithSlash(SjisPath(NativeProgramFileDir()));
  return dir;
}

const std::string& ProgramDataDir() {
  static const std::string dir = NativeInstalledDataDir().empty()
                                     ? ProgramFileDir()
                                     : WithSlash(SjisPath(NativeInstalledDataDir()));
  return dir;
}

std::string FindProgramDir() {
  if (const char* home = getenv("ZOLT_HOME"); home && *home) return WithSlash(SjisPath(home));
  // An installed program keeps nothing beside itself, even where it could (the super-user).
  if (const std::string& dir = NativeProgramFileDir();
      !dir.empty() && NativeInstalledDataDir().empty() && access(dir.c_str(), W_OK) == 0) {
    return ProgramFileDir();
  }
  std::string config;
  if (const char* xdg = getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else {
    const char* home = getenv("HOME");
    config = std::string(home && *home ? home : ".") + "/.config";
  }
  mkdir(config.c_str(), 0700);
  std::string dir = config + "/zolt";
  mkdir(dir.c_str(), 0700);
  return WithSlash(SjisPath(dir));
}

const std::string& ProgramDir() {
  std::lock_guard lock(programDirMutex);
  if (programDir.empty()) programDir = FindProgramDir();
  return programDir;
}

void SetProgramDir(const std::string& dir) {
  std::lock_guard lock(programDirMutex);
  programDir = WithSlash(dir);
}

std::string ResolveFileName(const std::string& dir, const std::string& name) {
  std::string prefix = WithSlash(dir);
  if (FileExists(prefix + name)) return prefix + name;
  std::string found;
  ForEachEntry(dir, [&](const std::string& entry) {
    std::string sjisEntry = SjisPath(entry);
    if (EqualNoCase(sjisEntry, name)) {
      found = sjisEntry;
      return false;
    }
    return true;
  });
  return prefix + (found.empty() ? name : found);
}

std::string ResolvePath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ResolveFileName("", path);
  return ResolveFileName(path.substr(0, slash + 1), path.substr(slash + 1));
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& mask) {
  std::vector<std::string> names;
  std::string nativeDir = WithSlash(DirectoryToList(dir));
  ForEachEntry(dir, [&](const std::string& entry) {
    std::string sjisEntry = SjisPath(entry);
    if (MatchMask(mask, sjisEntry) && IsRegularFile(nativeDir + entry)) {
      names.push_back(sjisEntry);
    }
    return true;
  });
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::time_t> LastWriteTime(const std::string& path) {
  struct stat st;
  if (stat(NativePath(path).c_str(), &st) != 0) return std::nullopt;
  return st.st_mtime;
}

bool DeleteFileAt(const std::string& path) {
  return unlink(NativePath(path).c_str()) == 0;
}

bool FileExists(const std::string& path) {
  return IsRegularFile(NativePath(path));
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryAt(const std::string& path) {
  return mkdir(NativePath(path).c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(path));
}

namespace {

// Opens path for reading without blocking (a FIFO or device in place of a file must not hang
// the program) and checks it is a regular file; -1 with result set otherwise.
int OpenForReading(const std::string& path, struct stat& st, FileRead& result) {
  int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result = errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    return -1;
  }
  RefreshCachedAttributes(fd);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    result = FileRead::Failed;
    return -1;
  }
  return fd;
}

}  // namespace

FileRead ReadFileUpTo(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  struct stat st;
  FileRead result = FileRead::Whole;
  int fd = OpenForReading(path, st, result);
  if (fd < 0) return result;
  std::string content;
  content.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
  char buffer[65536];
  for (;;) {
    // One byte beyond the limit tells a file of exactly maxBytes from a larger one.
    const std::size_t room = maxBytes - std::min(maxBytes, content.size());
    const std::size_t want = std::min(sizeof buffer, room == 0 ? 1 : room);
    ssize_t n = read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = FileRead::Failed;
      break;
    }
    if (n == 0) break;
    if (room == 0) {
      result = FileRead::Partial;
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  if (result != FileRead::Failed) bytes = std::move(content);
  return result;
}

FileRead ReadFileTail(const std::string& path, std::string& bytes, std::size_t maxBytes,
                      uint64_t& fileSize) {
  struct stat st;
  FileRead result = FileRead::Whole;
  int fd = OpenForReading(path, st, result);
  if (fd < 0) return result;
  fileSize = static_cast<uint64_t>(st.st_size);
  const uint64_t start = fileSize > maxBytes ? fileSize - maxBytes : 0;
  std::string content(static_cast<std::size_t>(fileSize - start), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n =
        pread(fd, content.data() + done, content.size() - done, static_cast<off_t>(start + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileRead::Failed;
    if (n <= 0) break;  // a file that shrank meanwhile ends here
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  if (result == FileRead::Failed) return result;
  content.resize(done);
  bytes = std::move(content);
  return start > 0 ? FileRead::Partial : FileRead::Whole;
}

FileRead ProbeFileUpTo(const std::string& path, std::size_t maxBytes) {
  struct stat st;
  FileRead result = FileRead::Whole;
  int fd = OpenForReading(path, st, result);
  if (fd < 0) return result;
  close(fd);
  return static_cast<uint64_t>(st.st_size) > maxBytes ? FileRead::Partial : FileRead::Whole;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  const FileRead read = ReadFileUpTo(path, bytes, maxBytes);
  return read == FileRead::Whole || read == FileRead::Partial;
}

namespace {

// Sets the new version's mode. A share that keeps no Unix modes is written without: an SMB
// share through gvfs's FUSE path has no chmod (EOPNOTSUPP, also named ENOTSUP), and a mount
// that shows every file as one fixed owner's refuses it for our own new file (EPERM). The
// mode there is the server's anyway. Any other failure refuses the save.
bool SetModeWhereKept(int fd, mode_t mode) {
  if (fchmod(fd, mode) == 0) return true;
  const int error = errno;
  struct stat st;
  if (error == EOPNOTSUPP) return true;
  if (error == EPERM && fstat(fd, &st) == 0 && st.st_uid != geteuid()) return true;
  errno = error;
  return false;
}

}  // namespace

namespace {

// A client that reads the file holds it open for milliseconds; FUSE closes asynchronously.
constexpr int kInUseWaitMs = 2000;

template <typename Call>
bool RetryWhileInUse(Call call, bool renaming) {
  int waitedMs = 0;
  for (int sleepMs = 1;; sleepMs = std::min(sleepMs * 2, 50)) {
    if (call() == 0) return true;
    const bool inUse = errno == EBUSY || (renaming && errno == EEXIST);
    if (!inUse || waitedMs >= kInUseWaitMs) return false;
    usleep(static_cast<useconds_t>(sleepMs) * 1000);
    waitedMs += sleepMs;
  }
}

}  // namespace

void RefreshCachedAttributes(int fd) {
  struct statx fresh;
  statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME, &fresh);
}

bool RenameWhenFree(const std::string& from, const std::string& to) {
  return RetryWhileInUse([&] { return rename(from.c_str(), to.c_str()); }, true);
}

bool UnlinkWhenFree(const std::string& path) {
  return RetryWhileInUse([&] { return unlink(path.c_str()); }, false);
}

bool RemoveAndClose(const std::string& path, int fd) {
  const bool removed = unlink(path.c_str()) == 0;
  const int error = errno;
  close(fd);
  if (removed) return true;
  if (error == ENOENT) {
    errno = error;
    return false;
  }
  return UnlinkWhenFree(path);
}

bool ReplaceFile(const std::string& path, const std::string& bytes, unsigned newFileMode,
                 const std::string& workFile) {
  std::string target;
  if (!ReplaceTarget(NativePath(path), target)) return false;
  mode_t mode = newFileMode & 0777 & ~CurrentUmask();
  struct stat st;
  bool existed = stat(target.c_str(), &st) == 0;
  if (existed) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // a FIFO or device is not replaced
      return false;
    }
    // The rename needs only the directory: the file's own permission is asked here. A file
    // without any write bit is read-only for root as well.
    if (access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
      errno = EACCES;
      return false;
    }
    mode = st.st_mode & 07777;
  }
  std::size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string dir = ParentOf(target);
  RemoveStaleTemporaries(dir, base);
  std::string temp = workFile.empty() ? dir + "/" + TemporaryPrefix(base) + "XXXXXX" : workFile;
  // A given work file that has gone (taken by another process) fails here or at the rename.
  int fd = workFile.empty() ? mkostemp(temp.data(), O_CLOEXEC)
                            : open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  if (existed && st.st_gid != getegid()) {
    // A shared file keeps its group where we may set it (best effort); the mode is set after,
    // as a change of owner clears the set-id bits.
    [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
  bool ok = WriteAll(fd, bytes) && SetModeWhereKept(fd, mode) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && RenameWhenFree(temp, target);
  if (!ok) {
    const int error = errno;  // the cause, not the clean-up's result, is told
    unlink(temp.c_str());
    errno = error;
    return false;
  }
  int dirFd = open(ParentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  // Non-blocking open and regular files only: a FIFO or device in the file's place must not
  // hang the program (an open for writing waits for a reader of a FIFO).
  int fd =
      open(NativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  return close(fd) == 0 && ok;
}

namespace {

// A path is kept as the file system gives it: a byte of a name that has no CP932 character
// (a "ë" of a home directory, a name that is no UTF-8) travels inside the Shift-JIS form as
// one character of the user-defined area, lead 0xF0 or 0xF1 and trail 0x80..0xBF, and
// NativePath gives the byte back. Paths are not texts that are stored or measured as CP932:
// only their round trip matters.
constexpr bool IsPathByteEscape(unsigned char lead, unsigned char trail) {
  return (lead == 0xF0 || lead == 0xF1) && trail >= 0x80 && trail <= 0xBF;
}

void AppendPathByteEscape(std::string& out, unsigned char byte) {
  out += char(0xF0 + ((byte >> 6) & 1));
  out += char(0x80 + (byte & 0x3F));
}

// Length of the UTF-8 character at text[at], 1 for a byte that starts none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 1;
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::string NativePath(const std::string& sjisPath) {
  std::string native;
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < sjisPath.size()) {
    const auto c = static_cast<unsigned char>(sjisPath[i]);
    if (!IsLeadByte(c) || i + 1 == sjisPath.size()) {
      ++i;
      continue;
    }
    const auto trail = static_cast<unsigned char>(sjisPath[i + 1]);
    if (IsPathByteEscape(c, trail)) {
      native += Utf8FromSjis(std::string_view(sjisPath).substr(runStart, i - runStart));
      native += char(0x80 | ((c - 0xF0) << 6) | (trail - 0x80));
      runStart = i + 2;
    }
    i += 2;
  }
  native += Utf8FromSjis(std::string_view(sjisPath).substr(runStart));
  return native;
}

std::string SjisPath(const std::string& nativePath) {
  std::string sjis = SjisFromUtf8(nativePath);
  if (NativePath(sjis) == nativePath) return sjis;
  // Character by character: each one CP932 cannot give back exactly goes as its bytes.
  sjis.clear();
  const std::string_view native = nativePath;
  for (std::size_t at = 0; at < native.size();) {
    const std::size_t length = Utf8SequenceLength(native, at);
    const std::string character(native.substr(at, length));
    const std::string converted = SjisFromUtf8(character);
    if (NativePath(converted) == character) {
      sjis += converted;
    } else {
      for (char byte : character) AppendPathByteEscape(sjis, static_cast<unsigned char>(byte));
    }
    at += length;
  }
  return sjis;
}

}  // namespace zolt
