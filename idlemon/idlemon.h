// IDLEMON, the idle monitor library (libidlemon.so): a 16-bit idle counter that every
// keyboard and mouse input event sets back to a delay value, and that the caller counts
// down once a second. Plain C interface; no function reports an error.
#ifndef IDLEMON_IDLEMON_H
#define IDLEMON_IDLEMON_H

#include <stdint.h>

#if defined(IDLEMON_BUILDING)
#define IDLEMON_EXPORT __attribute__((visibility("default")))
#else
#define IDLEMON_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// IdleDelay := delay; the idle counter itself is not changed (the next input event loads it).
IDLEMON_EXPORT void SETSTTDELAY(int16_t delay);

// Decrements the idle counter (wrapping from -32768 to 32767) and returns its new value.
IDLEMON_EXPORT int16_t DECSVCTR(void);

// Starts watching all keyboard and mouse input; a second call replaces the first watch.
// The count starts with the watch: IdleCount := IdleDelay, as if an input came now, so that
// a user who never touches keyboard or mouse after the install is idle from that moment.
// On an X session: the display named by $DISPLAY through XInput 2. On a Wayland session
// ($WAYLAND_DISPLAY set or $XDG_SESSION_TYPE "wayland"): the compositor's idle
// notification (ext-idle-notify-v1, else org_kde_kwin_idle), else GNOME's idle monitor on
// the session bus; while the user is active the counter is held at the delay, and a second
// after the last input it runs down from the delay minus 1. Without a source nothing is
// watched and the counter only runs down (on Wayland said once on standard error). The
// module handle is accepted and not used.
IDLEMON_EXPORT void INSTALLJRPROC(uint16_t module);

// Stops the watch; does nothing when none is running.
IDLEMON_EXPORT void REMOVEJRPROC(void);

#ifdef __cplusplus
}
#endif

#endif  // IDLEMON_IDLEMON_H
