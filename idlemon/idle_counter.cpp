#include "idle_counter.h"

#include <atomic>
#include <cstdint>

#include "idlemon.h"

namespace {

// Stored by the input watch thread, counted down by the caller's thread: each access is
// one atomic operation and nothing needs a lock.
std::atomic<int16_t> IdleCount{0};
std::atomic<int16_t> IdleDelay{0};

}  // namespace

namespace idlemon {

void ReloadIdleCount() noexcept {
  IdleCount.store(IdleDelay.load());
}

void ReloadIdleCountBehind(int16_t seconds) noexcept {
  IdleCount.store(static_cast<int16_t>(static_cast<uint16_t>(
      static_cast<uint16_t>(IdleDelay.load()) - static_cast<uint16_t>(seconds))));
}

}  // namespace idlemon

extern "C" {

void SETSTTDELAY(int16_t delay) {
  IdleDelay.store(delay);
}

int16_t DECSVCTR(void) {
  const int16_t old_count = IdleCount.fetch_sub(1);
  // The counter wraps in 16 bits; work out the new value in unsigned arithmetic.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(old_count) - 1u));
}

}  // extern "C"
