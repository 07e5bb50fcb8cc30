#include "bar/bar_motion.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

struct SpeedCase {
  int16_t speed;
  int ticksPerMove;
  int pixelsPerMove;
};

TEST(BarMotion, SpeedGivesTicksBetweenMovesAndPixelsPerMove) {
  const SpeedCase cases[] = {{1, 9, 1}, {9, 1, 1}, {10, 1, 1}, {12, 1, 3}};
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.speed);
    BarState state;
    state.BarX = 100;
    state.BarY = 100;
    StartMotion(state, c.speed);
    std::vector<int> moveTicks;
    for (int tick = 1; tick <= 3 * c.ticksPerMove; ++tick) {
      if (AdvanceMove(state, c.speed, 1000, 1000, 50, 20)) moveTicks.push_back(tick);
    }
    ASSERT_EQ(moveTicks.size(), 3u);
    EXPECT_EQ(moveTicks[0], c.ticksPerMove);
    EXPECT_EQ(moveTicks[1], 2 * c.ticksPerMove);
    // It starts moving right and down.
    EXPECT_EQ(state.BarX, 100 + 3 * c.pixelsPerMove);
    EXPECT_EQ(state.BarY, 100 + 3 * c.pixelsPerMove);
  }
}

TEST(BarMotion, GraceCountsMovesNotTicks) {
  BarState state;
  StartMotion(state, 1);
  state.BarX = state.BarY = 100;
  for (int tick = 0; tick < 9 * 3; ++tick) AdvanceMove(state, 1, 1000, 1000, 50, 20);
  EXPECT_EQ(state.GraceMoves, kGraceMoves - 3);
  state.GraceMoves = 0;
  for (int tick = 0; tick < 9; ++tick) AdvanceMove(state, 1, 1000, 1000, 50, 20);
  EXPECT_EQ(state.GraceMoves, 0);
}

TEST(BarMotion, BouncesAtBothEdgesOfEachAxis) {
  // Area 200 x 100, panel 50 x 20: x runs 1..150, y 1..80.
  BarState state;
  StartMotion(state, 9);
  state.BarX = 149;
  state.BarY = 2;
  state.StepY = -1;
  AdvanceMove(state, 9, 200, 100, 50, 20);
  EXPECT_EQ(state.BarX, 150);  // the right edge may touch the screen's edge
  EXPECT_EQ(state.BarY, 1);
  AdvanceMove(state, 9, 200, 100, 50, 20);
  EXPECT_EQ(state.BarX, 150);  // 151 would pass it: reversed and stepped back
  EXPECT_EQ(state.StepX, -1);
  EXPECT_EQ(state.BarY, 1);  // 0 is reached: reversed
  EXPECT_EQ(state.StepY, 1);
  AdvanceMove(state, 9, 200, 100, 50, 20);
  EXPECT_EQ(state.BarX, 149);
  EXPECT_EQ(state.BarY, 2);

  state.BarX = 2;
  state.StepX = -1;
  state.BarY = 79;
  AdvanceMove(state, 9, 200, 100, 50, 20);
  AdvanceMove(state, 9, 200, 100, 50, 20);
  EXPECT_EQ(state.BarX, 1);
  EXPECT_EQ(state.StepX, 1);
  EXPECT_EQ(state.BarY, 80);
  EXPECT_EQ(state.StepY, -1);
}

TEST(BarMotion, ABarGrownPastTheEdgeHeadsBackIn) {
  // Panel 50 wide at 180 in an area of 200: its right edge is 30 past the screen's.
  BarState state;
  StartMotion(state, 9);
  state.BarX = 180;
  state.BarY = 10;
  for (int move = 0; move < 40; ++move) AdvanceMove(state, 9, 200, 100, 50, 20);
  EXPECT_EQ(state.BarX, 141);
  EXPECT_EQ(state.StepX, -1);
}

TEST(BarMotion, AnAreaThatShrinksUnderTheBarPutsItBackInside) {
  // The window was granted 1280 x 688 of the 1280 x 720 it asked for (a panel's strut).
  struct Case {
    int16_t x, y;
    int areaWidth, areaHeight;
    bool moved;
    int16_t keptX, keptY;
  };
  const Case cases[] = {
      {100, 650, 1280, 688, true, 100, 608},    // past the bottom edge: up to the edge
      {1250, 700, 1280, 688, true, 1200, 608},  // past two edges
      {100, 608, 1280, 688, false, 100, 608},   // touching the edge is inside
      {-3, 10, 1280, 688, true, 0, 10},         // before the left edge
      {40, 30, 60, 70, true, 0, 0},             // an area smaller than the panel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.x << "," << c.y << " in " << c.areaWidth << "x" << c.areaHeight);
    BarState state;
    state.BarX = c.x;
    state.BarY = c.y;
    EXPECT_EQ(KeepBarInside(state, c.areaWidth, c.areaHeight, 80, 80), c.moved);
    EXPECT_EQ(state.BarX, c.keptX);
    EXPECT_EQ(state.BarY, c.keptY);
  }
}

TEST(BarMotion, ColonIsClockColourAtCycleEndsAndRedInTheMiddle) {
  BarState state;
  SplitClockColor(state, PackRgb(10, 20, 200));
  EXPECT_EQ(state.ClockRed, 10);
  EXPECT_EQ(state.ClockGreen, 20);
  EXPECT_EQ(state.ClockBlue, 200);

  state.ColonPhase = 79;
  EXPECT_EQ(AdvanceColon(state), (Rgb{10, 20, 200}));  // phase 0: start of a cycle
  EXPECT_EQ(state.ColonPhase, 0);
  std::vector<Rgb> cycle;
  for (int i = 1; i < kColonCycle; ++i) cycle.push_back(AdvanceColon(state));
  EXPECT_EQ(cycle[38], (Rgb{255, 0, 0}));    // phase 39: the middle
  EXPECT_EQ(cycle[78], (Rgb{10, 20, 200}));  // phase 79: the end
  EXPECT_EQ(cycle[1], (Rgb{10 * 239 / 255 + 16, 20 * 239 / 255, 200 * 239 / 255}));  // v 16
  EXPECT_EQ(state.ColonPhase, 79);
}

TEST(BarMotion, StarEntersFromTheRightOrTheTopAndEndsAtTheEdges) {
  std::vector<int> draws;
  SetRandomForTest([&](int n) {
    const int value = draws.front();
    draws.erase(draws.begin());
    return value % n;
  });
  BarState state;
  draws = {1, 0};  // random(3) != 0: no star
  EXPECT_FALSE(MaybeStartStar(state, 800, 600));
  draws = {0, 1, 123, 5};  // from the right edge, y 123, yellow
  ASSERT_TRUE(MaybeStartStar(state, 800, 600));
  EXPECT_EQ(state.StarX, 800);
  EXPECT_EQ(state.StarY, 123);
  EXPECT_EQ(state.StarColor, (Rgb{255, 255, 0}));
  EXPECT_FALSE(MaybeStartStar(state, 800, 600));  // one at a time

  state.StarActive = false;
  draws = {0, 0, 77, 0};  // from the top edge, in the right half
  ASSERT_TRUE(MaybeStartStar(state, 800, 600));
  EXPECT_EQ(state.StarX, 477);
  EXPECT_EQ(state.StarY, 0);
  SetRandomForTest({});

  state.StarX = 3;
  state.StarY = 10;
  EXPECT_TRUE(AdvanceStar(state, 600));
  EXPECT_EQ(state.StarX, 1);
  EXPECT_EQ(state.StarY, 12);
  EXPECT_FALSE(AdvanceStar(state, 600));  // x -1
  state.StarActive = true;
  state.StarX = 100;
  state.StarY = 599;
  EXPECT_FALSE(AdvanceStar(state, 600));  // y 601
}

struct StatusCase {
  const char* status;
  const char* destination;
  bool hasTime;
  int hour;
  int minute;
};

TEST(BarMotion, PresenceStatusSplitsAtTheReturnMark) {
  const StatusCase cases[] = {
      {"食堂@15:30", "食堂", true, 15, 30},
      {"食堂@ 9:05", "食堂", true, 9, 5},
      {"会議@あとで", "会議", false, 0, 0},  // no ":": a mark without time
      {"会議", "会議", false, 0, 0},
      // Not a number: the status is broken (see brokenReturnTime below).
      {"食堂@1x:30", "食堂@1x:30", false, 0, 0},
      {"食堂@15:3x", "食堂@15:3x", false, 0, 0},
      {"食堂@:30", "食堂@:30", false, 0, 0},
      {"", "", false, 0, 0},
      // No mark at all: a status that begins like a time is a destination.
      {"10:30会議", "10:30会議", false, 0, 0},
      {"9:00 来客", "9:00 来客", false, 0, 0},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.status);
    const PresenceStatus parsed = ParsePresenceStatus(Sjis(c.status));
    EXPECT_EQ(parsed.destination, Sjis(c.destination));
    EXPECT_EQ(parsed.hasReturnTime, c.hasTime);
    if (c.hasTime) {
      EXPECT_EQ(parsed.hour, c.hour);
      EXPECT_EQ(parsed.minute, c.minute);
    }
  }
}

TEST(BarMotion, PresenceStatusChangesDestinationAndReturnTime) {
  AbsenceParams params;
  params.DestText = Sjis("食堂");
  params.SaverFlag = true;
  params.ReturnHour = 12;
  BarState state;
  state.ReturnReached = true;
  state.DateLineShown = true;

  EXPECT_TRUE(ApplyPresenceStatus(Sjis("会議室@15:30"), params, state));
  EXPECT_EQ(params.DestText, Sjis("会議室"));
  EXPECT_EQ(params.ReturnHour, 15);
  EXPECT_EQ(params.ReturnMinute, 30);
  EXPECT_EQ(params.DspMode, 1);
  EXPECT_FALSE(params.SaverFlag);
  EXPECT_FALSE(state.ReturnReached);
  EXPECT_FALSE(state.DateLineShown);

  state.ReturnReached = true;
  EXPECT_FALSE(ApplyPresenceStatus(Sjis("会議室@15:30"), params, state));  // nothing new
  EXPECT_TRUE(state.ReturnReached);
  // Only the minute, or only the hour, of the return time: a change the bar must show.
  EXPECT_TRUE(ApplyPresenceStatus(Sjis("会議室@15:45"), params, state));
  EXPECT_EQ(params.ReturnHour, 15);
  EXPECT_EQ(params.ReturnMinute, 45);
  EXPECT_FALSE(state.ReturnReached);
  EXPECT_TRUE(ApplyPresenceStatus(Sjis("会議室@16:45"), params, state));
  EXPECT_EQ(params.ReturnHour, 16);
  EXPECT_EQ(params.ReturnMinute, 45);
  // The return time already stored, with the return display off until now: it comes on.
  params.DspMode = 0;
  EXPECT_TRUE(ApplyPresenceStatus(Sjis("会議室@16:45"), params, state));
  EXPECT_EQ(params.DspMode, 1);
  params.ReturnHour = 15;
  params.ReturnMinute = 30;
  for (const char* unchanged : {"休止", ""}) {
    EXPECT_FALSE(ApplyPresenceStatus(Sjis(unchanged), params, state));
    EXPECT_EQ(params.DestText, Sjis("会議室"));
    EXPECT_EQ(params.ReturnHour, 15);
  }
  // A return time that is not a number changes nothing: neither the destination (the text
  // with its "@xx:yy" is no destination) nor the return time.
  for (const char* broken : {"外出@ab:cd", "会議@xx:yy", "外出@1x:30"}) {
    SCOPED_TRACE(broken);
    EXPECT_TRUE(ParsePresenceStatus(Sjis(broken)).brokenReturnTime);
    EXPECT_FALSE(ApplyPresenceStatus(Sjis(broken), params, state));
    EXPECT_EQ(params.DestText, Sjis("会議室"));
    EXPECT_EQ(params.ReturnHour, 15);
    EXPECT_EQ(params.ReturnMinute, 30);
  }
  EXPECT_FALSE(ParsePresenceStatus(Sjis("会議@あとで")).brokenReturnTime);
}

}  // namespace
}  // namespace zolt
