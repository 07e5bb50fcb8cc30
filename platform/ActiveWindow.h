// The window the window manager reports as active (_NET_ACTIVE_WINDOW) and its class.
#pragma once

#include <string>

namespace zolt {

// The class part of WM_CLASS of the active window; empty when there is none or no X server.
std::string ActiveWindowClass();
// True when the active window is a terminal of class "tty", where the idle countdown pauses.
bool IsDosBoxActive();

}  // namespace zolt
