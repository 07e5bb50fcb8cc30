// A directory with a file-system condition of its own, made for one test and gone after it:
// a small tmpfs that is full, or a read-only bind mount. The mount lives in a mount namespace
// of a child process, which runs the test's body and hands back the text it returns.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace zolt::test {

enum class MountedAs { Full, ReadOnly };

// body's text, or nothing when this machine allows no mount namespace (not root).
inline std::optional<std::string> InMountedDir(const std::string& dir, MountedAs kind,
                                               const std::function<std::string()>& body,
                                               const char* tmpfsSize = "size=64k") {
  int out[2];
  if (geteuid() != 0 || pipe(out) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                         mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         (kind == MountedAs::Full
                              ? mount("zolt-full", dir.c_str(), "tmpfs", 0, tmpfsSize) == 0
                              : mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                                    mount(nullptr, dir.c_str(), nullptr,
                                          MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    if (!mounted) _exit(3);
    if (kind == MountedAs::Full) {
      // Filled to the last block, so that no new file can get any content.
      const int fd = open((dir + "filler").c_str(), O_WRONLY | O_CREAT, 0644);
      const std::string block(4096, 'x');
      while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
      }
      while (fd >= 0 && write(fd, "x", 1) > 0) {
      }
      if (fd >= 0) close(fd);
    }
    const std::string text = body();
    const bool sent = write(out[1], text.data(), text.size()) == ssize_t(text.size());
    _exit(sent ? 0 : 4);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return std::nullopt;
  return text;
}

}  // namespace zolt::test
