// The desktop's own screen saver and blanking, held off through org.freedesktop.ScreenSaver
// on the session bus (GNOME, KDE Plasma, Xfce and others offer it, on X11 and on Wayland).
// The X server's saver (ScreenSaver.h) does not reach them. Without a bus or without the
// service every call does nothing.
#pragma once

namespace zolt {

// One hold of the desktop saver: Hold asks for an inhibition (once; a second Hold while
// held does nothing), Release ends it (nothing when not held).
class DesktopSaverHold {
 public:
  explicit DesktopSaverHold(const char* reason) : reason_(reason) {}
  DesktopSaverHold(const DesktopSaverHold&) = delete;
  DesktopSaverHold& operator=(const DesktopSaverHold&) = delete;
  // A hold left at the end goes with the program's bus connection.
  ~DesktopSaverHold() = default;

  void Hold();
  void Release();
  bool held() const { return held_; }

 private:
  const char* reason_;
  bool held_ = false;
  unsigned cookie_ = 0;  // the service's cookie for the inhibition
};

// The hold of the main window while the idle start is on.
void HoldDesktopSaver(bool hold);

}  // namespace zolt
