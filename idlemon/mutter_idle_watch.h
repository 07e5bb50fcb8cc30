// Follows GNOME's idle monitor on the session bus (org.gnome.Mutter.IdleMonitor): an idle
// watch that fires one second after the last input, and a user-active watch that fires at
// the first input after it was added. GNOME offers no Wayland idle protocol to clients.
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

  // Connects to the session bus and adds the two watches. False, with nothing left open,
  // when there is no bus or no idle monitor on it. Must not be called while running.
  bool Start(IdleFollower::Counter counter) noexcept;
  void Stop() noexcept;
  bool running() const noexcept { return thread_.running(); }

 private:
  static void Body(void* self) noexcept;
  void Run() noexcept;
  void Handle(DBusMessage* message) noexcept;
  // AddIdleWatch / AddUserActiveWatch; 0 when the call fails.
  uint32_t AddWatch(bool user_active) noexcept;
  void CloseAll() noexcept;

  DBusConnection* connection_ = nullptr;
  uint32_t idle_watch_ = 0;
  uint32_t active_watch_ = 0;
  std::optional<IdleFollower> follower_;  // used by the watch thread only
  WatchThread thread_;
};

}  // namespace idlemon

#endif  // IDLEMON_MUTTER_IDLE_WATCH_H
