/*
 * Asks the X server for the active window's id, then for that window's class, and compares the
 * class with a fixed name. A missing display, window or class gives an empty string, which never
 * equals that name.
 */
#include "platform/ActiveWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/X11Connection.h"

namespace zolt {
namespace {

Window ActiveWindowId(Display* display) {
  // False makes the server create a missing atom, so the static does not keep None from a time
  // before any window manager used the name.
  static const Atom activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  Window result = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display), activeAtom, 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &remaining, &data) == Success &&
      data) {
    if (type == XA_WINDOW && format == 32 && count == 1) {
      // Xlib returns format 32 items as unsigned long, even where that is 64 bits wide.
      result = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
  }
  return result;
}

}  // namespace

std::string ActiveWindowClass() {
  Display* display = SharedXDisplay();
  if (!display) return {};
  Window window = ActiveWindowId(display);
  if (window == 0) return {};
  // A window that vanished between the two requests must not end the program.
  std::string result;
  WithXErrorsIgnored(display, [&] {
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display, window, &hint)) {
      if (hint.res_class) result = hint.res_class;
      // Both strings are Xlib's and are freed separately, after the class has been copied.
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
  });
  return result;
}

bool IsDosBoxActive() {
  return ActiveWindowClass() == "tty";
}

}  // namespace zolt
