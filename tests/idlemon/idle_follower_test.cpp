#include "idlemon/idle_follower.h"

#include <gtest/gtest.h>

#include <string>

namespace idlemon {
namespace {

using namespace std::chrono_literals;

// What the follower did to the counter: "R" for a reload, "B1" for IdleDelay - 1.
std::string done;
void Reload() noexcept {
  done += "R";
}
void ReloadBehind(int16_t seconds) noexcept {
  done += "B" + std::to_string(seconds);
}

class Follower : public testing::Test {
 protected:
  void SetUp() override { done.clear(); }
  IdleFollower Make(bool startsIdle) {
    return IdleFollower(1000ms, startsIdle, t0, {Reload, ReloadBehind});
  }
  const IdleFollower::Time t0 = IdleFollower::Time() + 100s;
};

TEST_F(Follower, NoInputSinceTheStartLeavesTheCounterAlone) {
  IdleFollower f = Make(false);
  EXPECT_EQ(f.Tick(t0), 1300);  // when the start is decided
  f.Idled(t0 + 1010ms);         // the idle notification one timeout after the start
  EXPECT_EQ(f.Tick(t0 + 1010ms), -1);
  EXPECT_EQ(f.Tick(t0 + 5s), -1);
  EXPECT_EQ(done, "");
}

TEST_F(Follower, InputSinceTheStartShowsAsALateIdleOrNoneAtAll) {
  {
    // No "idle" by the decision: active since, reloaded every quarter second.
    IdleFollower f = Make(false);
    EXPECT_EQ(f.Tick(t0 + 1300ms), 250);
    EXPECT_EQ(f.Tick(t0 + 1400ms), 150);
    EXPECT_EQ(f.Tick(t0 + 1550ms), 250);
    f.Idled(t0 + 1700ms);
    EXPECT_EQ(f.Tick(t0 + 1800ms), -1);
    EXPECT_EQ(done, "RRB1");
  }
  done.clear();
  {
    // A late first "idle" before the follower ticked: input came after the start.
    IdleFollower f = Make(false);
    f.Idled(t0 + 1600ms);
    EXPECT_EQ(done, "B1");
  }
}

TEST_F(Follower, ResumedReloadsAtOnceAndUntilTheNextIdle) {
  for (const bool startsIdle : {false, true}) {
    done.clear();
    IdleFollower f = Make(startsIdle);
    if (!startsIdle) f.Idled(t0 + 1000ms);
    f.Resumed(t0 + 3s);
    EXPECT_EQ(done, "R");
    EXPECT_EQ(f.Tick(t0 + 3s), 250);
    EXPECT_EQ(f.Tick(t0 + 3250ms), 250);
    EXPECT_EQ(f.Tick(t0 + 3600ms), 250);  // a late wake-up reloads once, not twice
    f.Idled(t0 + 4s);
    f.Idled(t0 + 4100ms);  // a second "idle" changes nothing
    EXPECT_EQ(f.Tick(t0 + 4200ms), -1);
    EXPECT_EQ(done, "RRRB1") << "starts idle: " << startsIdle;
  }
}

TEST_F(Follower, ASourceThatReportsTheFirstInputIgnoresAnIdleBeforeIt) {
  IdleFollower f = Make(true);
  EXPECT_EQ(f.Tick(t0), -1);
  f.Idled(t0 + 5s);
  EXPECT_EQ(f.Tick(t0 + 5s), -1);
  EXPECT_EQ(done, "");
}

}  // namespace
}  // namespace idlemon
