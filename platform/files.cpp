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
#include <mutex>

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

// A symbolic link is replaced through: its target gets the new content, the link stays.
std::string ReplaceTarget(const std::string& nativePath) {
  struct stat st;
  if (lstat(nativePath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(nativePath.c_str(), nullptr)) {
      std::string target = real;
      free(real);
      return target;
    }
  }
  return nativePath;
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

}  // namespace

const std::string& ProgramFileDir() {
  static const std::string dir = WithSlash(SjisPath(NativeProgramFileDir()));
  return dir;
}

std::string FindProgramDir() {
  if (const char* home = getenv("ZOLT_HOME"); home && *home) return WithSlash(SjisPath(home));
  if (const std::string& dir = NativeProgramFileDir();
      !dir.empty() && access(dir.c_str(), W_OK) == 0) {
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

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  // Non-blocking open and regular files only: a FIFO or device in place of a file must not
  // hang the program.
  int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  std::string content;
  content.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
  char buffer[65536];
  bool ok = true;
  while (content.size() < maxBytes) {
    std::size_t want = std::min(sizeof buffer, maxBytes - content.size());
    ssize_t n = read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  if (ok) bytes = std::move(content);
  return ok;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, unsigned newFileMode) {
  std::string target = ReplaceTarget(NativePath(path));
  mode_t mode = newFileMode & 0777 & ~CurrentUmask();
  struct stat st;
  bool existed = stat(target.c_str(), &st) == 0;
  if (existed) {
    if (!S_ISREG(st.st_mode)) return false;
    mode = st.st_mode & 07777;
  }
  std::size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = ParentOf(target) + "/." + base + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  if (existed && st.st_gid != getegid()) {
    // A shared file keeps its group where we may set it (best effort); the mode is set after,
    // as a change of owner clears the set-id bits.
    [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
  bool ok = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  int dirFd = open(ParentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

bool MayWriteFile(const std::string& path) {
  const std::string native = NativePath(path);
  struct stat st;
  if (stat(native.c_str(), &st) != 0 || (st.st_mode & 0222) == 0) return false;
  return access(native.c_str(), W_OK) == 0;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  int fd = open(NativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  return close(fd) == 0 && ok;
}

std::string NativePath(const std::string& sjisPath) {
  return Utf8FromSjis(sjisPath);
}

std::string SjisPath(const std::string& nativePath) {
  return SjisFromUtf8(nativePath);
}

}  // namespace zolt
