// The idle counter and its reload value, shared by the exports and the input watches.
#ifndef IDLEMON_IDLE_COUNTER_H
#define IDLEMON_IDLE_COUNTER_H

#include <cstdint>

namespace idlemon {

// IdleCount := IdleDelay; called once for every input event.
void ReloadIdleCount() noexcept;

// IdleCount := IdleDelay - seconds (wrapping in 16 bits): the count as it stands when the
// last input came that many seconds ago.
void ReloadIdleCountBehind(int16_t seconds) noexcept;

}  // namespace idlemon

#endif  // IDLEMON_IDLE_COUNTER_H
