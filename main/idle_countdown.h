// The idle countdown of the main window: the gauge, the pause, the expiry and the saver
// phrase, apart from any window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zolt {

// The shortest delay the settings dialog offers; an edited file's delay below 1 second
// would divide the gauge by zero or never expire, so the countdown runs with this one.
constexpr int16_t kShortestStartDelay = 30;
int16_t EffectiveStartDelay(int16_t startDelay);

// The countdown runs (IDLEMON hooked, screen saver off) for every mode above 0.
constexpr bool IdleCountdownOn(int16_t saverMode) {
  return saverMode > 0;
}

// (counter + 1) * 100 div delay in 32-bit signed arithmetic; nothing when the result lies
// outside 0..100 (the gauge then keeps its value).
std::optional<int> IdleGaugeValue(int16_t counter, int16_t startDelay);

// The IDLEMON calls the countdown makes.
struct IdleMonitorCalls {
  std::function<void(int16_t delay)> setStartDelay;
  std::function<int16_t()> decrementCounter;
};

struct IdleTick {
  bool expired = false;
  std::optional<int> gauge;        // the new gauge value, if it changes
  std::optional<int16_t> counter;  // the counter read from IDLEMON, if it was read
};

// One second of the countdown. While a "tty" window is active the counter is reloaded and
// not decremented; the gauge shows 100. On expiry the delay is set again.
IdleTick RunIdleTick(int16_t startDelay, bool dosBoxActive, const IdleMonitorCalls& idlemon);

// The saver phrase of an expiry: mode 1 the entry svStrPtr, mode 2 (and any mode above,
// which only an edited file holds) a random entry. An index that the list does not have
// throws ZoltError with the list's index message, before anything else happens.
std::string ChooseSaverText(int16_t saverMode, int16_t svStrPtr,
                            const std::vector<std::string>& saverPhrases);

// The destination of an idle absence: "$" in front (so the bar shows the phrase alone)
// unless the phrase is "日付表示" or empty; cut to 255 bytes.
std::string SaverDestination(const std::string& saverText);

}  // namespace zolt
