// The idle counter and its reload value, shared by the exports and the input watch.
#ifndef IDLEMON_IDLE_COUNTER_H
#define IDLEMON_IDLE_COUNTER_H

namespace idlemon {

// IdleCount := IdleDelay; called once for every input event.
void ReloadIdleCount() noexcept;

}  // namespace idlemon

#endif  // IDLEMON_IDLE_COUNTER_H
