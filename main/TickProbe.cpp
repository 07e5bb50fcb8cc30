/*
 * Hangs an observer on the bar that feeds tick times into shared statistics and prints them once a
 * period has passed.
 */
#include "main/TickProbe.h"

#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#include "bar/BarWindow.h"
#include "bar/tick_stats.h"

namespace zolt {

void WatchTicksWhenAsked(BarWindow& bar) {
  const int seconds = qEnvironmentVariableIntValue("ZOLT_TICK_PROBE");
  // An unset variable or one that is no number reads as 0.
  if (seconds <= 0) return;
  struct Probe {
    TickStats stats;
    QElapsedTimer clock;
    qint64 windowStart = 0;
  };
  auto probe = std::make_shared<Probe>();
  probe->clock.start();
  const qint64 period = qint64(seconds) * 1000000000;
  bar.SetTickObserver([probe, period] {
    const qint64 now = probe->clock.nsecsElapsed();
    probe->stats.Tick(now);
    // Tested on ticks, not by a timer: with 10 seconds, a tick at 10.02 s prints and the next line
    // is due from 20.02 s.
    if (now - probe->windowStart < period) return;
    probe->windowStart = now;
    std::printf("%s\n", probe->stats.Line().c_str());
    std::fflush(stdout);
    probe->stats.Restart();
  });
}

}  // namespace zolt
