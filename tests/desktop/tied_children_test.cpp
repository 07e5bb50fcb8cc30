// A desktop test killed outright (a timeout, kill -9) leaves nothing it started running: its
// session bus with the stand-in services, its X server and the programs it runs all end with
// it, so that a later run finds the display and the bus free.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "main_desktop_support.h"
#include "support/private_session_bus.h"
#include "support/private_x_server.h"

namespace zolt::desktop {
namespace {

// The children of this process (all its threads').
std::vector<pid_t> Children() {
  std::vector<pid_t> children;
  std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
  for (pid_t pid; list >> pid;) children.push_back(pid);
  return children;
}

TEST(TiedChildren, AKilledTestLeavesNothingItStartedRunning) {
  const ZoltHome home;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t judge = fork();
  if (judge == 0) {
    // What the killed test leaves becomes the judge's: it counts what is still running.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t killed = fork();
    if (killed == 0) {
      test::PrivateSessionBus bus;
      test::PrivateXServer x("640x480x24");
      const bool started = bus.Start() && !x.display().empty();
      ZoltProcess zolt(home, x.display());
      const bool shown = started && !zolt.WaitForMainWindow(20s).empty();
      const char answer = shown ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    char answer = 'n';
    if (read(ready[0], &answer, 1) != 1 || answer != 'y') _exit(100);
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    int left = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
      const pid_t ended = waitpid(-1, nullptr, WNOHANG);
      if (ended < 0) _exit(0);  // nothing left
      if (ended > 0) continue;
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(50ms);
    }
    for (pid_t pid : Children()) {
      ++left;
      kill(pid, SIGKILL);
    }
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    _exit(std::min(left, 99));
  }
  close(ready[1]);
  int status = 0;
  ASSERT_EQ(waitpid(judge, &status, 0), judge);
  close(ready[0]);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 100) << "the bus, the X server or the program did not come up";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "processes left running";
}

}  // namespace
}  // namespace zolt::desktop
