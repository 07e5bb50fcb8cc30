// An X server of the test's own, without a window manager, which the test can shut down
// (under a running watch, say). Xvfb writes its display number to the pipe once it accepts
// connections.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/tied_child.h"

namespace zolt::test {

class PrivateXServer {
 public:
  explicit PrivateXServer(const char* screen = "320x240x24") {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    pid_ = SpawnTied({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen},
                     {{ready[1], 3}});
    close(ready[1]);
    char digit;
    while (pid_ > 0 && read(ready[0], &digit, 1) == 1 && digit != '\n') display_ += digit;
    close(ready[0]);
    if (!display_.empty()) display_.insert(0, ":");
  }
  ~PrivateXServer() { Stop(); }

  const std::string& display() const { return display_; }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace zolt::test
