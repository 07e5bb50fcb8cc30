// The X server's screen saver (XGetScreenSaver / XSetScreenSaver; a timeout of 0 is off).
#pragma once

namespace zolt {

// Whether the X screen saver is on (its timeout is not 0). False without an X display.
bool ScreenSaverActive();
// Off: remembers the server's current values and sets the timeout to 0.
// On: puts back the values remembered by the last switch off (or the server's defaults).
void SetScreenSaverActive(bool active);

// Keeps the screen saver from starting while the bar is up (nests; the last resume restores),
// the desktop's own saver too (DesktopSaver.h).
void SuspendScreenSaver();
void ResumeScreenSaver();

}  // namespace zolt
