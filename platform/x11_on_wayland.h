// The program is built on X11 (the bar's child window, pointer warp, the X screen saver):
// on a Wayland session it runs on XWayland, through Qt's xcb platform.
#pragma once

namespace zolt {

// Whether to ask for the xcb platform: on a Wayland session ($WAYLAND_DISPLAY set, or
// $XDG_SESSION_TYPE "wayland") unless the user named a platform ($QT_QPA_PLATFORM or the
// -platform argument). Null stands for an unset variable.
bool WantsXcbPlatform(const char* waylandDisplay, const char* sessionType, const char* qpaPlatform,
                      int argc, const char* const* argv);

// Sets QT_QPA_PLATFORM=xcb when WantsXcbPlatform says so; call before the QApplication.
void ChooseX11OnWayland(int argc, const char* const* argv);

}  // namespace zolt
