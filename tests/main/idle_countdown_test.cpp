/*
 * Checks the idle countdown first as plain arithmetic, then as ticks run against a fake monitor,
 * and last the choice and prefixing of the saver's text. The gauge cases settle the formula whose
 * results the tick tests expect. The fake records a delay without reloading its counter, so a
 * countdown can be followed past zero. The random source is state shared between tests, so those
 * that replace it use a fixture that clears it.
 */
#include "main/idle_countdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

TEST(IdleGaugeValue, FollowsTheCounterIn32BitsAndKeepsOutOfRangeResults) {
  struct Case {
    int16_t counter;
    int16_t delay;
    std::optional<int> gauge;
  };
  const Case cases[] = {
      {180, 180, 100},  // 181 * 100 div 180 truncates to 100
      {179, 180, 100},
      {1, 180, 1},
      {0, 180, 0},
      {-1, 180, 0},
      {-2, 180, 0},             // -100 div 180 truncates toward zero
      {-3, 180, std::nullopt},  // further below zero before the first input: gauge stays
      {599, 600, 100},
      {299, 600, 50},
      // 16-bit arithmetic would overflow: 32767 * 100 wraps.
      {32766, 32767, 100},
      {-32768, 600, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IdleGaugeValue(c.counter, c.delay), c.gauge)
        << "counter " << c.counter << " delay " << c.delay;
  }
}

TEST(IdleGaugeValue, DelayBelowOneIsTreatedAsTheShortestDelay) {
  for (int16_t delay : {int16_t(0), int16_t(-5), int16_t(-32768)}) {
    EXPECT_EQ(EffectiveStartDelay(delay), kShortestStartDelay);
    // 15 * 100 div 30 is 50, so this also pins the shortest delay at 30.
    EXPECT_EQ(IdleGaugeValue(14, delay), 50);
  }
  EXPECT_EQ(EffectiveStartDelay(1), 1);
  EXPECT_EQ(IdleGaugeValue(0, 1), 100);
}

struct FakeIdlemon {
  int16_t counter = 0;
  std::vector<int16_t> delaysSet;
  // Both callbacks capture this, so the fake must outlive the calls it hands out. The second
  // returns the counter after the decrement.
  IdleMonitorCalls Calls() {
    return {[this](int16_t d) { delaysSet.push_back(d); }, [this] { return --counter; }};
  }
};

TEST(RunIdleTick, CountsDownAndExpiresAtZero) {
  FakeIdlemon idlemon;
  idlemon.counter = 2;
  IdleTick tick = RunIdleTick(180, false, idlemon.Calls());
  EXPECT_FALSE(tick.expired);
  EXPECT_EQ(tick.counter, 1);
  EXPECT_EQ(tick.gauge, 1);
  EXPECT_TRUE(idlemon.delaysSet.empty());

  tick = RunIdleTick(180, false, idlemon.Calls());
  EXPECT_TRUE(tick.expired);
  EXPECT_EQ(tick.gauge, 0);
  // The delay is handed over on the expiring tick only; the tick before left the list empty.
  EXPECT_EQ(idlemon.delaysSet, std::vector<int16_t>{180});

  // The counter runs on below zero until an input reloads it: no second expiry.
  for (int i = 0; i < 3; ++i) {
    tick = RunIdleTick(180, false, idlemon.Calls());
    EXPECT_FALSE(tick.expired);
  }
  EXPECT_EQ(tick.counter, -3);
  // -200 div 180 is -1, below the gauge's range, so there is no new value.
  EXPECT_FALSE(tick.gauge.has_value());
}

TEST(RunIdleTick, ActiveTtyPausesWithoutDecrementing) {
  FakeIdlemon idlemon;
  idlemon.counter = 5;
  // A paused tick must still set the delay, here raised from 0 to the shortest, and show a full
  // gauge without touching the counter.
  const IdleTick tick = RunIdleTick(0, true, idlemon.Calls());
  EXPECT_FALSE(tick.expired);
  EXPECT_EQ(tick.gauge, 100);
  EXPECT_FALSE(tick.counter.has_value());
  EXPECT_EQ(idlemon.counter, 5);
  EXPECT_EQ(idlemon.delaysSet, std::vector<int16_t>{kShortestStartDelay});
}

class SaverTextTest : public testing::Test {
 protected:
  // The stub below refers to a local variable of its test, so it must not stay installed
  // afterwards.
  void TearDown() override { SetRandomForTest({}); }
  const std::vector<std::string> phrases{Sjis("ただいま席をはずしています"), Sjis("日付表示")};
};

TEST_F(SaverTextTest, FixedModeTakesTheEntryAndOtherModesDrawAtRandom) {
  EXPECT_EQ(ChooseSaverText(1, 1, phrases), phrases[1]);
  int askedFor = -1;
  SetRandomForTest([&](int n) {
    askedFor = n;
    return 1;
  });
  // Index 0 with a draw of 1 shows that the index is ignored; the draw's bound is the list size.
  EXPECT_EQ(ChooseSaverText(2, 0, phrases), phrases[1]);
  EXPECT_EQ(askedFor, 2);
  // A mode above 2 only comes from an edited file; it draws like mode 2.
  SetRandomForTest([](int) { return 0; });
  EXPECT_EQ(ChooseSaverText(7, 1, phrases), phrases[0]);
}

TEST_F(SaverTextTest, IndexOutsideTheListThrowsTheListError) {
  EXPECT_THROW(ChooseSaverText(1, 2, phrases), ZoltError);
  EXPECT_THROW(ChooseSaverText(1, -1, phrases), ZoltError);
  EXPECT_THROW(ChooseSaverText(2, 0, {}), ZoltError);
  try {
    ChooseSaverText(1, 5, phrases);
  } catch (const ZoltError& e) {
    EXPECT_NE(std::string(e.what()).find("(5)"), std::string::npos);
  }
}

TEST(SaverDestination, DollarInFrontExceptForTheDateLineAndEmptyText) {
  EXPECT_EQ(SaverDestination(Sjis("ただいま席をはずしています")),
            "$" + Sjis("ただいま席をはずしています"));
  EXPECT_EQ(SaverDestination(Sjis("日付表示")), Sjis("日付表示"));
  EXPECT_EQ(SaverDestination(""), "");
  // A phrase that already starts with "$" still gets one more (the bar drops only the first).
  EXPECT_EQ(SaverDestination("$x"), "$$x");
  const std::string full(255, 'a');
  // The "$" counts towards the 255 bytes, so a full phrase loses its last byte.
  const std::string result = SaverDestination(full);
  EXPECT_EQ(result.size(), 255u);
  EXPECT_EQ(result, "$" + full.substr(0, 254));
}

}  // namespace
}  // namespace zolt
