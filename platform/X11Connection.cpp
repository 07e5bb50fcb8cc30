#include "platform/X11Connection.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace zolt {
namespace {

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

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

void WithXErrorsIgnored(Display* display, const std::function<void()>& requests) {
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  requests();
  XSync(display, False);
  XSetErrorHandler(previous);
}

}  // namespace zolt
