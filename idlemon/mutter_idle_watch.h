// Follows GNOME's idle monitor on the session bus (org.gnome.Mutter.IdleMonitor): a
// user-active watch that fires at the first input after it was added, and GetIdletime asked
// one second after that input (and again until a second has passed without any). Both go on
// while the session holds an idle inhibition, as it does for every screen-saver hold (ours
// among them), when mutter fires no idle watch at all. While the user is away nothing wakes
// up; while active, one call a second. GNOME offers no Wayland idle protocol to clients.
#ifndef IDLEMON_MUTTER_IDLE_WATCH_H
#define IDLEMON_MUTTER_IDLE_WATCH_H

#include <cstdint>
#include <optional>

#include "idle_follower.h"
#include "watch_thread.h"

struct DBusConnection;
struct DBusMessage;

namespace idlemon {

class MutterIdleWatch {
 public:
  MutterIdleWatch() = default;
  MutterIdleWatch(const MutterIdleWatch&) = delete;
  MutterIdleWatch& operator=(const MutterIdleWatch&) = delete;
  ~MutterIdleWatch() { Stop(); }

  // Connects to the session bus and adds the user-active watch. False, with nothing left
  // open, when there is no bus or no idle monitor on it. Must not be called while running.
  bool Start(IdleFollower::Counter counter) noexcept;
  void Stop() noexcept;
  bool running() const noexcept { return thread_.running(); }

 private:
  static void Body(void* self) noexcept;
  void Run() noexcept;
  void Handle(DBusMessage* message) noexcept;
  // AddUserActiveWatch; 0 when the call fails.
  uint32_t AddActiveWatch() noexcept;
  // GetIdletime in milliseconds; nothing when the call fails.
  std::optional<uint64_t> IdleTime() noexcept;
  // Asks for the idle time when it is due: idle for a second, or the next ask.
  void CheckIdle(IdleFollower::Time now) noexcept;
  // Milliseconds until the next thing due (a reload or an ask), -1 for none.
  int Due(IdleFollower::Time now) noexcept;
  void CloseAll() noexcept;

  DBusConnection* connection_ = nullptr;
  uint32_t active_watch_ = 0;
  std::optional<IdleFollower::Time> next_check_;  // while the user is active
  std::optional<IdleFollower> follower_;          // used by the watch thread only
  WatchThread thread_;
};

}  // namespace idlemon

#endif  // IDLEMON_MUTTER_IDLE_WATCH_H
