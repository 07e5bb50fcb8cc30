#include "wayland_idle_watch.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

namespace idlemon {
namespace {

// Short, so that the counter stops being reloaded about a second after the last input.
constexpr IdleFollower::Ms kTimeout{1000};

struct Bound {
  wl_seat* seat = nullptr;
  ext_idle_notifier_v1* notifier = nullptr;
  uint32_t notifier_version = 0;
  org_kde_kwin_idle* kde_idle = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto* bound = static_cast<Bound*>(data);
  // The first seat is the user's. The notifier is used at version 2 where offered (input
  // idle notifications); everything else at version 1.
  if (!bound->seat && std::strcmp(interface, wl_seat_interface.name) == 0) {
    bound->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (!bound->notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
    bound->notifier_version = std::min<uint32_t>(version, 2);
    bound->notifier = static_cast<ext_idle_notifier_v1*>(
        wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, bound->notifier_version));
  } else if (!bound->kde_idle && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
    bound->kde_idle = static_cast<org_kde_kwin_idle*>(
        wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registry_listener = {OnGlobal, OnGlobalRemove};

void ExtIdled(void* watch, ext_idle_notification_v1*) {
  static_cast<WaylandIdleWatch*>(watch)->OnIdled();
}
void ExtResumed(void* watch, ext_idle_notification_v1*) {
  static_cast<WaylandIdleWatch*>(watch)->OnResumed();
}
const ext_idle_notification_v1_listener ext_listener = {ExtIdled, ExtResumed};

void KdeIdle(void* watch, org_kde_kwin_idle_timeout*) {
  static_cast<WaylandIdleWatch*>(watch)->OnIdled();
}
void KdeResumed(void* watch, org_kde_kwin_idle_timeout*) {
  static_cast<WaylandIdleWatch*>(watch)->OnResumed();
}
const org_kde_kwin_idle_timeout_listener kde_listener = {KdeIdle, KdeResumed};

IdleFollower::Time Now() {
  return std::chrono::steady_clock::now();
}

}  // namespace

bool WaylandIdleWatch::Start(IdleFollower::Counter counter) noexcept {
  if (running()) return false;
  // Without a runtime directory only an absolute socket path can name a compositor (and
  // libwayland would complain on standard error).
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if ((!runtime_dir || !*runtime_dir) && !(socket && socket[0] == '/')) return false;
  display_ = wl_display_connect(nullptr);
  if (!display_) return false;
  Bound bound;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &registry_listener, &bound);
  const bool listed = wl_display_roundtrip(display_) >= 0;
  seat_ = bound.seat;
  notifier_ = bound.notifier;
  kde_idle_ = bound.kde_idle;
  if (!listed || !seat_ || (!notifier_ && !kde_idle_)) {
    CloseAll();
    return false;
  }
  // The compositor starts the timeout when it makes the notification, after this moment.
  follower_.emplace(kTimeout, false, Now(), counter);
  const auto timeout_ms = static_cast<uint32_t>(kTimeout.count());
  if (notifier_) {
    // An input idle notification follows the user's input whatever inhibits idling (a
    // screen-saver hold, ours among them); the plain one stops while an inhibitor is held.
    notification_ =
        bound.notifier_version >= EXT_IDLE_NOTIFIER_V1_GET_INPUT_IDLE_NOTIFICATION_SINCE_VERSION
            ? ext_idle_notifier_v1_get_input_idle_notification(notifier_, timeout_ms, seat_)
            : ext_idle_notifier_v1_get_idle_notification(notifier_, timeout_ms, seat_);
    ext_idle_notification_v1_add_listener(notification_, &ext_listener, this);
  } else {
    kde_timeout_ = org_kde_kwin_idle_get_idle_timeout(kde_idle_, seat_, timeout_ms);
    org_kde_kwin_idle_timeout_add_listener(kde_timeout_, &kde_listener, this);
  }
  if (wl_display_flush(display_) < 0 || !thread_.Start(Body, this)) {
    CloseAll();
    return false;
  }
  return true;
}

void WaylandIdleWatch::Stop() noexcept {
  if (!running()) return;
  if (thread_.forked()) {
    // The connection is the parent's: close the child's copy and forget the rest.
    close(wl_display_get_fd(display_));
    thread_.Stop();
    display_ = nullptr;
    registry_ = nullptr;
    seat_ = nullptr;
    notifier_ = nullptr;
    notification_ = nullptr;
    kde_idle_ = nullptr;
    kde_timeout_ = nullptr;
    follower_.reset();
    return;
  }
  if (!thread_.Stop()) return;  // stopped from within the watch thread, which goes on
  CloseAll();
}

void WaylandIdleWatch::CloseAll() noexcept {
  if (notification_) ext_idle_notification_v1_destroy(notification_);
  if (notifier_) ext_idle_notifier_v1_destroy(notifier_);
  if (kde_timeout_) org_kde_kwin_idle_timeout_release(kde_timeout_);
  if (kde_idle_) org_kde_kwin_idle_destroy(kde_idle_);
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) {
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
  display_ = nullptr;
  registry_ = nullptr;
  seat_ = nullptr;
  notifier_ = nullptr;
  notification_ = nullptr;
  kde_idle_ = nullptr;
  kde_timeout_ = nullptr;
  follower_.reset();
}

void WaylandIdleWatch::OnIdled() noexcept {
  follower_->Idled(Now());
}

void WaylandIdleWatch::OnResumed() noexcept {
  follower_->Resumed(Now());
}

void WaylandIdleWatch::Body(void* self) noexcept {
  static_cast<WaylandIdleWatch*>(self)->Run();
}

// The reading pattern of libwayland for a thread of its own: prepare, poll, read, dispatch.
void WaylandIdleWatch::Run() noexcept {
  const int fd = wl_display_get_fd(display_);
  for (;;) {
    while (wl_display_prepare_read(display_) != 0) {
      if (wl_display_dispatch_pending(display_) < 0) return;
    }
    wl_display_flush(display_);
    pollfd fds[2] = {{fd, POLLIN, 0}, {thread_.wake_fd(), POLLIN, 0}};
    const int waited = poll(fds, 2, follower_->Tick(Now()));
    if (waited < 0 && errno != EINTR) {
      wl_display_cancel_read(display_);
      return;
    }
    if (waited > 0 && fds[1].revents != 0) {
      wl_display_cancel_read(display_);
      return;
    }
    if (waited > 0 && fds[0].revents != 0) {
      // A lost compositor ends the watch; the counter then only runs down.
      if (wl_display_read_events(display_) < 0) return;
    } else {
      wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) return;
    follower_->Tick(Now());
  }
}

}  // namespace idlemon
