// A presence status from another PC as the bar reads it back once a minute: never a crash,
// and what it hands over stays within the status it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bar/bar_motion.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string status(reinterpret_cast<const char*>(data), size);
  const zolt::PresenceStatus parsed = zolt::ParsePresenceStatus(status);
  Check(status.compare(0, parsed.destination.size(), parsed.destination) == 0);
  if (parsed.hasReturnTime) {
    Check(parsed.destination.size() < status.size());
    Check(parsed.hour >= 0 && parsed.minute >= 0 && parsed.minute <= 99);
  }
  zolt::AbsenceParams params;
  params.DestText = "x";
  zolt::BarState state;
  const bool changed = zolt::ApplyPresenceStatus(status, params, state);
  // The destination is the status's or stays as it was; a change is the destination's or the
  // return time's, and the return time then is the status's, shown on the clock.
  Check(params.DestText == "x" || params.DestText == parsed.destination);
  const bool returnTimeTaken = parsed.hasReturnTime && params.DspMode == 1 &&
                               params.ReturnHour == parsed.hour &&
                               params.ReturnMinute == parsed.minute;
  Check(!changed || params.DestText == parsed.destination || returnTimeTaken);
  return 0;
}
