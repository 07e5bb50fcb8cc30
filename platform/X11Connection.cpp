#include "platform/X11Connection.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace zolt {

Display* SharedXDisplay() {
  // Opened once: these queries run every second and a new connection per call would cost a
  // round trip to the server each time.
  static Display* display = []() -> Display* {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    return XOpenDisplay(name);
  }();
  return display;
}

}  // namespace zolt
