// Turns a desktop's idle notification into reloads of the idle counter. A compositor does
// not hand out every input event; it tells when the user has been idle for a timeout and
// when the user is active again. While the user is active the counter is reloaded every
// quarter of a second, which keeps it at IdleDelay as a stream of events would; when the
// user is reported idle the last input was one timeout ago, so the counter goes to
// IdleDelay minus the timeout and runs down from there.
#ifndef IDLEMON_IDLE_FOLLOWER_H
#define IDLEMON_IDLE_FOLLOWER_H

#include <chrono>
#include <cstdint>

namespace idlemon {

class IdleFollower {
 public:
  using Time = std::chrono::steady_clock::time_point;
  using Ms = std::chrono::milliseconds;
  struct Counter {
    void (*reload)() noexcept;                // IdleCount := IdleDelay
    void (*reload_behind)(int16_t) noexcept;  // IdleCount := IdleDelay - seconds
  };

  static constexpr Ms kReloadPeriod{250};
  // How late the first "idle" may come after the start and still mean "no input since".
  static constexpr Ms kStartSlack{300};

  // starts_idle: the source reports the first input after the start (GNOME's user-active
  // watch). Otherwise the notification starts as not idle, and whether the user was active
  // since the start shows only by when (or whether) the first "idle" comes.
  IdleFollower(Ms timeout, bool starts_idle, Time now, Counter counter) noexcept
      : timeout_(timeout),
        counter_(counter),
        phase_(starts_idle ? Phase::kIdle : Phase::kStarting),
        start_(now) {}

  void Idled(Time now) noexcept {
    if (phase_ == Phase::kIdle) return;
    const bool input_since_start = phase_ == Phase::kActive || now >= StartDecided();
    phase_ = Phase::kIdle;
    if (input_since_start) {
      counter_.reload_behind(
          static_cast<int16_t>(std::chrono::duration_cast<std::chrono::seconds>(timeout_).count()));
    }
  }

  void Resumed(Time now) noexcept { BecomeActive(now); }

  // Does what is due at `now`; returns the milliseconds until it is due again, -1 for
  // never (until the next notification).
  int Tick(Time now) noexcept {
    switch (phase_) {
      case Phase::kIdle:
        return -1;
      case Phase::kStarting:
        // No "idle" one timeout after the start: the user has been active since.
        if (now < StartDecided()) return MsUntil(StartDecided(), now);
        BecomeActive(now);
        break;
      case Phase::kActive:
        if (now >= next_reload_) {
          counter_.reload();
          next_reload_ = now + kReloadPeriod;
        }
        break;
    }
    return MsUntil(next_reload_, now);
  }

 private:
  enum class Phase { kStarting, kActive, kIdle };

  void BecomeActive(Time now) noexcept {
    counter_.reload();
    phase_ = Phase::kActive;
    next_reload_ = now + kReloadPeriod;
  }
  Time StartDecided() const noexcept { return start_ + timeout_ + kStartSlack; }
  static int MsUntil(Time then, Time now) noexcept {
    if (then <= now) return 0;
    // Rounded up, so that a wait never ends just before the moment.
    return static_cast<int>(std::chrono::ceil<Ms>(then - now).count());
  }

  Ms timeout_;
  Counter counter_;
  Phase phase_;
  Time start_;
  Time next_reload_{};
};

}  // namespace idlemon

#endif  // IDLEMON_IDLE_FOLLOWER_H
