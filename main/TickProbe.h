// With ZOLT_TICK_PROBE=SECONDS in the environment (the soak benchmark) the bar's tick
// intervals go to the standard output, one "ticks ..." line for every SECONDS of ticks.
#pragma once

namespace zolt {

class BarWindow;

void WatchTicksWhenAsked(BarWindow& bar);

}  // namespace zolt
