/*
 * Keeps the intervals in order of arrival and sorts a copy for each report.
 */
#include "bar/tick_stats.h"

#include <algorithm>
#include <cstdio>

namespace zolt {

void TickStats::Tick(int64_t nanoseconds) {
  // The first tick has no predecessor, so it only sets last_.
  if (last_ >= 0) intervals_.push_back(double(nanoseconds - last_) / 1e6);
  last_ = nanoseconds;
}

std::string TickStats::Line() const {
  if (intervals_.empty()) return "ticks 0";
  std::vector<double> sorted = intervals_;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) {
    // The index rounds down: of 4 intervals, 0.5 picks index 2, the upper middle one.
    return sorted[std::min(sorted.size() - 1, std::size_t(q * sorted.size()))];
  };
  char line[160];
  std::snprintf(line, sizeof line, "ticks %zu min %.3f median %.3f p99 %.3f max %.3f",
                sorted.size(), sorted.front(), at(0.5), at(0.99), sorted.back());
  return line;
}

}  // namespace zolt
