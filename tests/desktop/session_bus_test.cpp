// What the program and IDLEMON do with the desktop's services on the session bus, against
// the stand-ins of the tests' own bus: GNOME's idle monitor as IDLEMON's input source on a
// Wayland session, and the hold of the desktop's own screen saver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "idlemon/idlemon.h"
#include "platform/DesktopSaver.h"
#include "platform/ScreenSaver.h"
#include "support/private_session_bus.h"

namespace zolt::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Installs the hook as on a Wayland session whose compositor cannot be reached, so that
// GNOME's idle monitor on the bus is the source; the variables are put back afterwards
// (the source is chosen at the install).
void InstallOnWaylandWithoutCompositor() {
  setenv("XDG_SESSION_TYPE", "wayland", 1);
  setenv("WAYLAND_DISPLAY", "zolt-test-no-compositor", 1);
  INSTALLJRPROC(0);
  unsetenv("XDG_SESSION_TYPE");
  unsetenv("WAYLAND_DISPLAY");
}

// The stores into the counter, seen by counting it down every 20 ms: when (since `from`)
// a step did not give the predecessor of the previous value, and how far below IdleDelay
// the counter was set (0: reloaded to IdleDelay). The delay alternates between 180 and 1180
// at every step, so that a store shows even where it gives the value the count had just
// reached, and the delay it took tells its kind.
struct Stores {
  std::vector<std::chrono::milliseconds> at;
  std::vector<int> behind;
};

int16_t DelayOfStep(long step) {
  return step % 2 ? 1180 : 180;
}

Stores WatchCounter(Clock::time_point from, std::chrono::milliseconds length) {
  Stores seen;
  long step = 0;
  SETSTTDELAY(DelayOfStep(step));
  int16_t previous = DECSVCTR();
  const auto end = Clock::now() + length;
  while (Clock::now() < end) {
    SETSTTDELAY(DelayOfStep(++step));
    std::this_thread::sleep_for(20ms);
    const int16_t current = DECSVCTR();
    if (current != static_cast<int16_t>(previous - 1)) {
      seen.at.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from));
      // A store just before the delay changed took the previous step's delay.
      const int behindNow = DelayOfStep(step) - (current + 1);
      const int behindBefore = DelayOfStep(step - 1) - (current + 1);
      seen.behind.push_back(behindNow >= 0 && behindNow < 60 ? behindNow : behindBefore);
    }
    previous = current;
  }
  return seen;
}

class GnomeIdleMonitor : public testing::Test {
 protected:
  void TearDown() override { REMOVEJRPROC(); }
};

TEST_F(GnomeIdleMonitor, ActivityKeepsTheCountAtTheDelayAndItRunsDownASecondAfterTheLast) {
  InstallOnWaylandWithoutCompositor();
  // No activity since the install: the count goes on from where it stood.
  const Stores quiet = WatchCounter(Clock::now(), 1500ms);
  EXPECT_TRUE(quiet.at.empty()) << "first store after " << quiet.at.front().count() << " ms";

  // Activity every 300 ms for 2 s, the counter counted down every 100 ms meanwhile: it never
  // falls more than a quarter of a second's worth below the delay.
  SETSTTDELAY(180);
  const auto start = Clock::now();
  int16_t lowest = 180;
  Clock::time_point lastActivity;
  for (int i = 0; i < 7; ++i) {
    GnomeUserActivity();
    lastActivity = Clock::now();
    for (int j = 0; j < 3; ++j) {
      std::this_thread::sleep_for(100ms);
      const int16_t value = DECSVCTR();
      if (Clock::now() - start > 400ms) lowest = std::min(lowest, value);
    }
  }
  EXPECT_GE(lowest, 176);

  // After the last activity: reloaded to the delay until GetIdletime says a second, then
  // set to IdleDelay - 1 (a second behind) once, and only running down after that.
  const Stores after = WatchCounter(lastActivity, 2500ms);
  ASSERT_GE(after.at.size(), 2u);
  EXPECT_LE(after.at.front(), 700ms);  // the watch starts 300 ms after the activity
  EXPECT_EQ(after.behind.front(), 0);
  EXPECT_GE(after.at.back(), 800ms);
  EXPECT_LE(after.at.back(), 1500ms);
  EXPECT_EQ(after.behind.back(), 1);
  EXPECT_EQ(std::count(after.behind.begin(), after.behind.end(), 1), 1);

  REMOVEJRPROC();
  GnomeUserActivity();
  EXPECT_TRUE(WatchCounter(Clock::now(), 1000ms).at.empty());
}

// Each round of activity after an idle second reloads the count again (the user-active watch
// fires once and is armed anew), and an ask for the idle time that fails is asked again a
// second later, so that the count still runs down.
TEST_F(GnomeIdleMonitor, EveryRoundOfActivityReloadsAndAFailedAskIsRepeated) {
  InstallOnWaylandWithoutCompositor();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) FailGnomeIdletime(1);  // the first ask after this round's activity
    GnomeUserActivity();
    const Stores after = WatchCounter(Clock::now(), round == 2 ? 3000ms : 2000ms);
    ASSERT_GE(after.at.size(), 2u);
    EXPECT_EQ(after.behind.front(), 0);
    EXPECT_EQ(after.behind.back(), 1);
    EXPECT_EQ(std::count(after.behind.begin(), after.behind.end(), 1), 1);
  }
}

// Captures what the library writes to standard error.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = dup(2);
    std::snprintf(path_, sizeof path_, "/tmp/zolt-stderr-XXXXXX");
    const int file = mkstemp(path_);
    dup2(file, 2);
    close(file);
  }
  std::string Stop() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path_);
    return text.str();
  }

 private:
  int saved_ = -1;
  char path_[64] = {};
};

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(GnomeIdleMonitor, WithoutAnySourceTheCountOnlyRunsDownAndStderrSaysSoOnce) {
  OfferService("org.gnome.Mutter.IdleMonitor", false);
  StderrCapture capture;
  InstallOnWaylandWithoutCompositor();
  InstallOnWaylandWithoutCompositor();
  const std::string said = capture.Stop();
  OfferService("org.gnome.Mutter.IdleMonitor", true);
  EXPECT_EQ(CountOf(said, "libidlemon: "), 1) << said;
  EXPECT_NE(said.find("no idle notification"), std::string::npos) << said;

  GnomeUserActivity();
  EXPECT_TRUE(WatchCounter(Clock::now(), 1500ms).at.empty());
}

TEST(DesktopSaver, HoldInhibitsOnceAndReleaseEndsIt) {
  ASSERT_EQ(SaverInhibitions(), QStringList{});
  DesktopSaverHold hold("試験");
  hold.Hold();
  hold.Hold();
  EXPECT_EQ(SaverInhibitions(), QStringList{"試験"});
  hold.Release();
  EXPECT_EQ(SaverInhibitions(), QStringList{});
  hold.Release();

  // The idle start's hold and the bar's, which nests like the X saver's suspension.
  HoldDesktopSaver(true);
  SuspendScreenSaver();
  SuspendScreenSaver();
  EXPECT_EQ(SaverInhibitions(), (QStringList{"不在表示の自動起動", "不在表示中"}));
  ResumeScreenSaver();
  EXPECT_EQ(SaverInhibitions().size(), 2);
  ResumeScreenSaver();
  EXPECT_EQ(SaverInhibitions(), QStringList{"不在表示の自動起動"});
  HoldDesktopSaver(false);
  EXPECT_EQ(SaverInhibitions(), QStringList{});
}

TEST(DesktopSaver, WithoutTheServiceHoldingDoesNothingAndDoesNotWait) {
  OfferService("org.freedesktop.ScreenSaver", false);
  DesktopSaverHold hold("試験");
  const auto start = Clock::now();
  hold.Hold();
  EXPECT_FALSE(hold.held());
  hold.Release();
  EXPECT_LT(Clock::now() - start, 500ms);
  OfferService("org.freedesktop.ScreenSaver", true);
  hold.Hold();
  EXPECT_TRUE(hold.held());
  hold.Release();
}

}  // namespace
}  // namespace zolt::test
