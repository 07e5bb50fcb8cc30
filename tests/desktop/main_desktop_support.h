// Running the real zolt on the test's X server: a fresh ZOLT_HOME, the program as a child
// process, its windows found and driven with xdotool.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/tied_child.h"

namespace zolt::desktop {

using namespace std::chrono_literals;

// Output of a shell command (stdout), and its exit status.
inline std::string Shell(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

inline void Xdotool(const std::string& arguments) {
  int status = 0;
  Shell("xdotool " + arguments + " 2>/dev/null", &status);
  EXPECT_EQ(status, 0) << "xdotool " << arguments;
}

// Polls until check() holds or the time is up.
inline bool WaitFor(const std::function<bool()>& check, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return check();
}

// A fresh ZOLT_HOME for one run of the program.
using ZoltHome = test::TempDir;

class ZoltProcess {
 public:
  // display: the X display to run on (another PC of an office); empty for $DISPLAY.
  // errorFile: where the program's standard error goes; empty for the test's own.
  explicit ZoltProcess(const ZoltHome& home, std::string display = "",
                       const std::string& errorFile = "")
      : onDisplay_(display.empty() ? "" : "DISPLAY=" + display + " "),
        xdotool_(onDisplay_ + "xdotool ") {
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      test::TieToTest(test);
      if (!errorFile.empty() && !std::freopen(errorFile.c_str(), "w", stderr)) _exit(126);
      if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
      setenv("ZOLT_HOME", home.Dir().c_str(), 1);
      unsetenv("ZOLT_STARTUP_PROBE");
      const char* program = ZOLT_BUILD_DIR "/zolt";
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~ZoltProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t Pid() const { return pid_; }

  // Waits for the end; the exit status, or -1 when it did not end in time.
  int WaitForExit(std::chrono::milliseconds limit = 10s) {
    int status = 0;
    const bool ended = WaitFor(
        [&] {
          if (exited_) return true;
          if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          }
          return exited_;
        },
        limit);
    return ended ? exitStatus_ : -1;
  }

  // The mapped windows of the process.
  std::vector<std::string> VisibleWindows() const {
    std::istringstream lines(Shell(xdotool_ + "search --all --onlyvisible --pid " +
                                   std::to_string(pid_) + " 2>/dev/null"));
    std::vector<std::string> windows;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) windows.push_back(line);
    }
    return windows;
  }

  // The main window, once it is mapped ("" when it does not come up in time).
  std::string WaitForMainWindow(std::chrono::milliseconds limit = 20s) const {
    std::string window;
    WaitFor(
        [&] {
          std::istringstream ids(Shell(xdotool_ + "search --all --onlyvisible --pid " +
                                       std::to_string(pid_) +
                                       " --name 'Orbek for Windows' 2>/dev/null"));
          std::getline(ids, window);
          return !window.empty();
        },
        limit);
    return window;
  }

  // A mapped window of the process as large as the screen: the bar window ("" when none).
  std::string BarWindow() const {
    const std::string size = ScreenSize();
    for (const std::string& window : VisibleWindows()) {
      const std::string geometry = Shell(xdotool_ + "getwindowgeometry " + window);
      if (geometry.find(size) != std::string::npos) return window;
    }
    return "";
  }
  bool BarShown() const { return !BarWindow().empty(); }

  // The travelling panel inside the bar window: its one descendant smaller than the screen
  // ("" when the bar is not up). Shooting stars cross the window around it, never the panel.
  std::string BarPanel() const {
    const std::string bar = BarWindow();
    if (bar.empty()) return "";
    std::istringstream tree(Shell(onDisplay_ + "xwininfo -tree -id " + bar + " 2>/dev/null"));
    const std::string screen = " " + ScreenSize() + "+";
    for (std::string line; std::getline(tree, line);) {
      const std::size_t id = line.find("0x");
      if (id == std::string::npos || line.find("):") == std::string::npos) continue;
      if (line.find(screen) != std::string::npos) continue;
      return line.substr(id, line.find(' ', id) - id);
    }
    return "";
  }

  // A mapped window of the process whose name matches the pattern ("" when none).
  std::string WindowNamed(const std::string& pattern) const {
    std::istringstream ids(Shell(xdotool_ + "search --all --onlyvisible --pid " +
                                 std::to_string(pid_) + " --name '" + pattern + "' 2>/dev/null"));
    std::string window;
    std::getline(ids, window);
    return window;
  }

  // xdotool with arguments on the process's display.
  void Xdotool(const std::string& arguments) const {
    int status = 0;
    Shell(xdotool_ + arguments + " 2>/dev/null", &status);
    EXPECT_EQ(status, 0) << "xdotool " << arguments;
  }

 private:
  // The display's size as xdotool and xwininfo write it ("1280x1024").
  std::string ScreenSize() const {
    std::istringstream screen(Shell(xdotool_ + "getdisplaygeometry"));
    int width = 0;
    int height = 0;
    screen >> width >> height;
    return std::to_string(width) + "x" + std::to_string(height);
  }

  std::string onDisplay_;  // the environment the display's tools run in
  std::string xdotool_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitStatus_ = -1;
};

// A second X server with its window manager (openbox), started and stopped by the test; with
// a panel height, a dock panel across its bottom holds that much of the screen.
class SecondDisplay {
 public:
  explicit SecondDisplay(const std::string& size = "1024x768", int bottomPanel = 0) {
    int number = 900 + int(getpid() % 50);
    while (Exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           Exists("/tmp/.X11-unix/X" + std::to_string(number))) {
      ++number;
    }
    name_ = ":" + std::to_string(number);
    xvfb_ = Start("Xvfb " + name_ + " -noreset -nolisten tcp -screen 0 " + size + "x24");
    ready_ = WaitFor([&] { return Run("xdpyinfo") == 0; }, 10s);
    if (ready_) {
      wm_ = Start("env DISPLAY=" + name_ + " openbox");
      ready_ = WaitFor(
          [&] {
            return Shell("DISPLAY=" + name_ + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                       .find("window id") != std::string::npos;
          },
          5s);
    }
    if (ready_ && bottomPanel > 0) {
      panel_ = Start("env DISPLAY=" + name_ + " " ZOLT_BUILD_DIR "/dock_panel " +
                     std::to_string(bottomPanel) + " bottom");
      ready_ = WaitFor(
          [&] {
            return Shell("DISPLAY=" + name_ + " xprop -root _NET_WORKAREA 2>/dev/null")
                       .find(", " + std::to_string(HeightOf(size) - bottomPanel)) !=
                   std::string::npos;
          },
          5s);
    }
  }
  ~SecondDisplay() { Stop(); }
  // Ends the panel, the window manager and the X server (the end of an X session).
  void Stop() {
    for (pid_t* pid : {&panel_, &wm_, &xvfb_}) {
      if (*pid > 0) {
        kill(*pid, SIGTERM);
        waitpid(*pid, nullptr, 0);
        *pid = -1;
      }
    }
  }
  const std::string& Name() const { return name_; }
  bool Ready() const { return ready_; }

 private:
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  static int HeightOf(const std::string& size) {
    return std::stoi(size.substr(size.find('x') + 1));
  }
  static pid_t Start(const std::string& command) {
    const pid_t test = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      test::TieToTest(test);
      execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  int Run(const std::string& command) const {
    int status = 0;
    Shell("DISPLAY=" + name_ + " " + command + " >/dev/null 2>&1", &status);
    return status;
  }

  std::string name_;
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  pid_t panel_ = -1;
  bool ready_ = false;
};

// The window as it is on its display now.
inline QImage Capture(const std::string& display, const std::string& window,
                      const ZoltHome& shots) {
  const std::string file = shots / "shot.png";
  Shell("DISPLAY=" + display + " import -window " + window + " " + file + " 2>/dev/null");
  return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

// The status text of handle's line of a presence file.
inline std::string PresenceStatus(const std::string& fileBytes, const std::string& handle) {
  const std::size_t start = fileBytes.find(handle + ":");
  if (start == std::string::npos) return {};
  const std::size_t from = start + handle.size() + 1;
  return fileBytes.substr(from, fileBytes.find("\r\n", from) - from);
}

}  // namespace zolt::desktop
