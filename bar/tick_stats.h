// The intervals between the bar's ticks, summed up for the benchmarks and the soak: the tick
// is meant to come every 50 ms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolt {

class TickStats {
 public:
  // A tick at this time of a steady clock, in nanoseconds.
  void Tick(int64_t nanoseconds);
  // The intervals since the last Restart (the next interval runs from the last tick).
  void Restart() { intervals_.clear(); }
  std::size_t Count() const { return intervals_.size(); }
  // "ticks N min M median M p99 M max M" in milliseconds; "ticks 0" when there is none.
  std::string Line() const;

 private:
  std::vector<double> intervals_;  // ms
  int64_t last_ = -1;
};

}  // namespace zolt
