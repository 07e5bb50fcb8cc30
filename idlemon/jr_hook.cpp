// INSTALLJRPROC / REMOVEJRPROC: the system-wide input watch that reloads the idle counter.
// The source is chosen at each install: XInput 2 raw events on an X session; on a Wayland
// session, where no client sees the input of others, the compositor's idle notification,
// else GNOME's idle monitor on the session bus.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "idle_counter.h"
#include "idlemon.h"
#include "mutter_idle_watch.h"
#include "raw_input_watch.h"
#include "wayland_idle_watch.h"

namespace {

bool IsWaylandSession() {
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  const char* session_type = std::getenv("XDG_SESSION_TYPE");
  return (wayland_display && *wayland_display) ||
         (session_type && std::strcmp(session_type, "wayland") == 0);
}

struct InputHook {
  std::mutex mutex;
  idlemon::RawInputWatch raw_input;
  idlemon::WaylandIdleWatch compositor;
  idlemon::MutterIdleWatch gnome;
  bool said_no_source = false;

  void StopAll() noexcept {
    raw_input.Stop();
    compositor.Stop();
    gnome.Stop();
  }

  void StartOne() noexcept {
    if (!IsWaylandSession()) {
      // A failed start leaves no watch: the counter then only runs down.
      raw_input.Start(idlemon::ReloadIdleCount);
      return;
    }
    const idlemon::IdleFollower::Counter counter{idlemon::ReloadIdleCount,
                                                 idlemon::ReloadIdleCountBehind};
    if (compositor.Start(counter) || gnome.Start(counter)) return;
    if (!said_no_source) {
      std::fputs(
          "libidlemon: this Wayland session offers no idle notification (ext-idle-notify-v1, "
          "org_kde_kwin_idle, org.gnome.Mutter.IdleMonitor); input does not reset the idle "
          "count\n",
          stderr);
      said_no_source = true;
    }
  }

  // Neither a watch thread nor an Xlib handler may outlive the library: both go when the
  // library is unloaded.
  ~InputHook() {
    try {
      std::lock_guard lock(mutex);
      StopAll();
      idlemon::RawInputWatch::RestoreIoErrorHandler();
    } catch (...) {
    }
  }
};

InputHook hook;

}  // namespace

extern "C" {

void INSTALLJRPROC(uint16_t /*module*/) {
  try {
    std::lock_guard lock(hook.mutex);
    hook.StopAll();
    idlemon::ReloadIdleCount();
    hook.StartOne();
  } catch (...) {
  }
}

void REMOVEJRPROC(void) {
  try {
    std::lock_guard lock(hook.mutex);
    hook.StopAll();
  } catch (...) {
  }
}

}  // extern "C"
