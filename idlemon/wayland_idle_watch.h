// Follows the idle notification of a Wayland compositor: ext-idle-notify-v1 where the
// compositor offers it (its input idle notification from version 2 on, which inhibitors do
// not stop), else org_kde_kwin_idle (KWin, sway up to 1.7). A compositor hands
// input to no other client, so this is how a Wayland session tells that the user is there.
#ifndef IDLEMON_WAYLAND_IDLE_WATCH_H
#define IDLEMON_WAYLAND_IDLE_WATCH_H

#include <optional>

#include "idle_follower.h"
#include "watch_thread.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace idlemon {

class WaylandIdleWatch {
 public:
  WaylandIdleWatch() = default;
  WaylandIdleWatch(const WaylandIdleWatch&) = delete;
  WaylandIdleWatch& operator=(const WaylandIdleWatch&) = delete;
  ~WaylandIdleWatch() { Stop(); }

  // Connects to the compositor named by $WAYLAND_DISPLAY and asks for its idle
  // notification. False, with nothing left open, when there is no compositor or it offers
  // neither protocol. Must not be called while running.
  bool Start(IdleFollower::Counter counter) noexcept;
  void Stop() noexcept;
  bool running() const noexcept { return thread_.running(); }

  // Wayland listener entry points (called while the thread dispatches).
  void OnIdled() noexcept;
  void OnResumed() noexcept;

 private:
  static void Body(void* self) noexcept;
  void Run() noexcept;
  void CloseAll() noexcept;

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_idle_notifier_v1* notifier_ = nullptr;
  ext_idle_notification_v1* notification_ = nullptr;
  org_kde_kwin_idle* kde_idle_ = nullptr;
  org_kde_kwin_idle_timeout* kde_timeout_ = nullptr;
  std::optional<IdleFollower> follower_;  // used by the watch thread only
  WatchThread thread_;
};

}  // namespace idlemon

#endif  // IDLEMON_WAYLAND_IDLE_WATCH_H
