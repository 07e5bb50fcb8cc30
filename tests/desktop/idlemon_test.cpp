// libidlemon.so on a real X server: the idle counter, its reload by keyboard and mouse
// input (generated with xdotool through XTEST, which the server reports as raw device
// input), and the lifecycle of the watch thread and its connection.
#include "idlemon/idlemon.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "support/private_x_server.h"

// clang-format off
// Last: the macros of Xlib (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>
// clang-format on

namespace {

using namespace std::chrono_literals;
using zolt::test::PrivateXServer;

int16_t Predecessor(int16_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(value) - 1u));
}

// Brings the counter to `value` by counting it down; with no input meanwhile the counter
// wraps through every 16-bit value, so at most 65536 steps are needed.
void SetIdleCount(int16_t value) {
  for (int step = 0; step < 65536 && DECSVCTR() != value; ++step) {
  }
}

void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

// Sets the counter to 0, sends the input with xdotool and then counts down every 2 ms
// until a step does not give the predecessor of the previous value, i.e. an input event
// has reloaded the counter; returns the value of that step (the reload value − 1).
std::optional<int16_t> ValueAfterReloadBy(const std::string& xdotool_input,
                                          std::chrono::milliseconds limit = 5s) {
  SetIdleCount(0);
  Xdotool(xdotool_input);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int16_t previous = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const int16_t current = DECSVCTR();
    if (current != Predecessor(previous)) return current;
    previous = current;
    std::this_thread::sleep_for(2ms);
  }
  return std::nullopt;
}

// Threads of this process named by the library.
int CountWatchThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "idlemon") ++count;
  }
  return count;
}

// Open sockets and eventfds of this process: where the X connection and the wake-up
// descriptor of a watch would show up.
int CountSocketAndEventFds() {
  int count = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
    if (target.starts_with("socket:") || target == "anon_inode:[eventfd]") ++count;
  }
  return count;
}

// A joined thread can stay listed in /proc for a moment, so counts are awaited.
bool WatchThreadsSettleAt(int count, std::chrono::milliseconds limit = 2s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (CountWatchThreads() != count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class IdleMonitor : public testing::Test {
 protected:
  void TearDown() override { REMOVEJRPROC(); }
};

TEST_F(IdleMonitor, ExportsExactlyTheFourFunctionsByName) {
  const std::string library = std::string(ZOLT_BUILD_DIR) + "/libidlemon.so";
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const char* name : {"SETSTTDELAY", "DECSVCTR", "INSTALLJRPROC", "REMOVEJRPROC"}) {
    EXPECT_NE(dlsym(handle, name), nullptr) << name;
  }
  dlclose(handle);

  FILE* nm = popen(("nm -D --defined-only --format=posix " + library).c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> defined;
  char line[512];
  while (std::fgets(line, sizeof line, nm)) {
    defined.insert(std::string(line).substr(0, std::string(line).find(' ')));
  }
  ASSERT_EQ(pclose(nm), 0);
  EXPECT_EQ(defined,
            (std::set<std::string>{"DECSVCTR", "INSTALLJRPROC", "REMOVEJRPROC", "SETSTTDELAY"}));
}

TEST_F(IdleMonitor, CounterCountsDownAndWrapsWithoutInput) {
  SetIdleCount(5);
  SETSTTDELAY(600);  // changes the reload value only
  EXPECT_EQ(DECSVCTR(), 4);
  EXPECT_EQ(DECSVCTR(), 3);

  SetIdleCount(-32768);
  EXPECT_EQ(DECSVCTR(), 32767);
  EXPECT_EQ(DECSVCTR(), 32766);

  SetIdleCount(0);
  EXPECT_EQ(DECSVCTR(), -1);
}

TEST_F(IdleMonitor, KeyClickAndRelativeMotionReloadUntilRemoved) {
  INSTALLJRPROC(0);

  SETSTTDELAY(180);
  EXPECT_EQ(ValueAfterReloadBy("key a"), std::optional<int16_t>(179));
  EXPECT_EQ(DECSVCTR(), 178);
  EXPECT_EQ(DECSVCTR(), 177);

  SETSTTDELAY(30);
  EXPECT_EQ(ValueAfterReloadBy("mousemove_relative 5 5"), std::optional<int16_t>(29));
  SETSTTDELAY(600);  // the count goes on from 30 until the next event
  EXPECT_EQ(DECSVCTR(), 28);
  EXPECT_EQ(ValueAfterReloadBy("click 1"), std::optional<int16_t>(599));

  REMOVEJRPROC();
  EXPECT_EQ(ValueAfterReloadBy("key a", 1s), std::nullopt);
  EXPECT_EQ(ValueAfterReloadBy("click 1", 1s), std::nullopt);
}

// The count starts with the watch: without any input after the install it runs down from
// the delay, also when it stood far below zero before.
TEST_F(IdleMonitor, InstallStartsTheCountFromTheDelay) {
  SETSTTDELAY(40);
  SetIdleCount(-500);
  INSTALLJRPROC(0);
  EXPECT_EQ(DECSVCTR(), 39);
  EXPECT_EQ(DECSVCTR(), 38);
  SETSTTDELAY(600);  // a new delay alone still leaves the count where it is
  EXPECT_EQ(DECSVCTR(), 37);
  REMOVEJRPROC();
  SetIdleCount(-7);
  INSTALLJRPROC(0);
  EXPECT_EQ(DECSVCTR(), 599);
}

// Releases are input events of their own: letting go of a key or a button held since before
// the count started reloads the counter.
TEST_F(IdleMonitor, KeyAndButtonReleasesReload) {
  INSTALLJRPROC(0);
  SETSTTDELAY(90);
  for (const auto& [press, release] :
       {std::pair{"keydown a", "keyup a"}, {"mousedown 1", "mouseup 1"}}) {
    Xdotool(press);
    std::this_thread::sleep_for(200ms);  // the press has been counted before the count starts
    EXPECT_EQ(ValueAfterReloadBy(release), std::optional<int16_t>(89)) << release;
  }
}

// The away bar grabs keyboard and pointer; input must count while another client holds
// the grab.
TEST_F(IdleMonitor, InputReloadsWhileAnotherClientGrabsKeyboardAndPointer) {
  const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr),
                                                               XCloseDisplay);
  Display* grabber = connection.get();
  ASSERT_NE(grabber, nullptr);
  const Window root = DefaultRootWindow(grabber);
  ASSERT_EQ(XGrabKeyboard(grabber, root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  ASSERT_EQ(XGrabPointer(grabber, root, False, ButtonPressMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XSync(grabber, False);

  INSTALLJRPROC(0);
  SETSTTDELAY(120);
  EXPECT_EQ(ValueAfterReloadBy("key a"), std::optional<int16_t>(119));
  EXPECT_EQ(ValueAfterReloadBy("click 1"), std::optional<int16_t>(119));
}

TEST_F(IdleMonitor, InputReloadsTheMostNegativeDelayAndTheCountWraps) {
  INSTALLJRPROC(0);
  SETSTTDELAY(-32768);
  EXPECT_EQ(ValueAfterReloadBy("key a"), std::optional<int16_t>(32767));
}

TEST_F(IdleMonitor, SecondInstallReplacesTheFirstAndRemoveFreesEverything) {
  REMOVEJRPROC();  // without an install: nothing happens
  const int fds_before = CountSocketAndEventFds();
  ASSERT_TRUE(WatchThreadsSettleAt(0));

  INSTALLJRPROC(0);
  INSTALLJRPROC(0);
  EXPECT_TRUE(WatchThreadsSettleAt(1));
  EXPECT_EQ(CountSocketAndEventFds(), fds_before + 2);
  SETSTTDELAY(90);
  EXPECT_EQ(ValueAfterReloadBy("key a"), std::optional<int16_t>(89));

  REMOVEJRPROC();
  EXPECT_TRUE(WatchThreadsSettleAt(0));
  EXPECT_EQ(CountSocketAndEventFds(), fds_before);
  REMOVEJRPROC();
  EXPECT_TRUE(WatchThreadsSettleAt(0));
}

TEST_F(IdleMonitor, RemoveInAForkedChildLeavesTheParentsWatchRunning) {
  INSTALLJRPROC(0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child closes its copies of the X connection and the wake-up descriptor.
    const int fds_before = CountSocketAndEventFds();
    REMOVEJRPROC();
    _exit(CountSocketAndEventFds() == fds_before - 2 ? 0 : 1);
  }
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  EXPECT_TRUE(WatchThreadsSettleAt(1));
  SETSTTDELAY(45);
  EXPECT_EQ(ValueAfterReloadBy("key a"), std::optional<int16_t>(44));
}

// A second copy of the library, loaded and unloaded while its watch runs: the unload
// ends the watch and gives Xlib its previous I/O error handler back.
TEST_F(IdleMonitor, UnloadWithARunningWatchLeavesNothingBehind) {
  const std::filesystem::path copy = testing::TempDir() + "libidlemon_unload_copy.so";
  std::filesystem::copy_file(std::string(ZOLT_BUILD_DIR) + "/libidlemon.so", copy,
                             std::filesystem::copy_options::overwrite_existing);
  const XIOErrorHandler handler_before = XSetIOErrorHandler(nullptr);
  XSetIOErrorHandler(handler_before);
  const int fds_before = CountSocketAndEventFds();

  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto install = reinterpret_cast<void (*)(uint16_t)>(dlsym(library, "INSTALLJRPROC"));
  ASSERT_NE(install, nullptr);
  install(0);
  EXPECT_TRUE(WatchThreadsSettleAt(1));
  ASSERT_EQ(dlclose(library), 0);

  EXPECT_TRUE(WatchThreadsSettleAt(0));
  EXPECT_EQ(CountSocketAndEventFds(), fds_before);
  const XIOErrorHandler handler_after = XSetIOErrorHandler(nullptr);
  XSetIOErrorHandler(handler_after);
  EXPECT_EQ(handler_after, handler_before);
  std::filesystem::remove(copy);
}

TEST_F(IdleMonitor, InstallWithoutDisplayWatchesNothing) {
  const std::string display = std::getenv("DISPLAY");
  const int fds_before = CountSocketAndEventFds();
  setenv("DISPLAY", ":65000", 1);  // no server there
  INSTALLJRPROC(0);
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_TRUE(WatchThreadsSettleAt(0));
  EXPECT_EQ(CountSocketAndEventFds(), fds_before);

  SETSTTDELAY(180);
  EXPECT_EQ(ValueAfterReloadBy("key a", 1s), std::nullopt);
}

TEST_F(IdleMonitor, LostServerEndsTheWatchButNotTheProcess) {
  const int fds_before = CountSocketAndEventFds();
  PrivateXServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const std::string display = std::getenv("DISPLAY");
  setenv("DISPLAY", server.display().c_str(), 1);
  INSTALLJRPROC(0);
  setenv("DISPLAY", display.c_str(), 1);
  ASSERT_TRUE(WatchThreadsSettleAt(1));

  server.Stop();
  EXPECT_TRUE(WatchThreadsSettleAt(0, 5s));
  REMOVEJRPROC();
  EXPECT_EQ(CountSocketAndEventFds(), fds_before);

  INSTALLJRPROC(0);  // a new install on the test's display watches again
  SETSTTDELAY(70);
  EXPECT_EQ(ValueAfterReloadBy("key a"), std::optional<int16_t>(69));
}

}  // namespace
