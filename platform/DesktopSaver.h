// The desktop's own screen saver and blanking, held off on the session bus through
// org.freedesktop.ScreenSaver (GNOME, KDE Plasma, Xfce and others, on X11 and on Wayland) and
// the session manager's idle inhibition (GNOME, MATE, Cinnamon). The X server's saver
// (ScreenSaver.h) does not reach them. Without a bus or without the services every call does
// nothing.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>

namespace zolt {

// One hold of the desktop saver: Hold asks every service for an inhibition (once; a second
// Hold while held does nothing), Release ends them (nothing when not held).
class DesktopSaverHold {
 public:
  explicit DesktopSaverHold(const char* reason) : reason_(reason) {}
  DesktopSaverHold(const DesktopSaverHold&) = delete;
  DesktopSaverHold& operator=(const DesktopSaverHold&) = delete;
  // A hold left at the end goes with the program's bus connection.
  ~DesktopSaverHold() = default;

  void Hold();
  void Release();
  bool held() const {
    return std::any_of(std::begin(cookies_), std::end(cookies_),
                       [](const std::optional<unsigned>& cookie) { return cookie.has_value(); });
  }

  static constexpr int kServices = 2;  // the screen-saver service, the session manager

 private:
  const char* reason_;
  std::optional<unsigned> cookies_[kServices];  // each service's cookie for its inhibition
};

// The hold of the main window while the idle start is on.
void HoldDesktopSaver(bool hold);

}  // namespace zolt
