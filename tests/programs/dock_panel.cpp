// A desktop's top panel as GNOME Shell's and Plasma's are to the window manager: a dock
// window across the top of the screen, in a colour of its own, holding a strut
// (_NET_WM_STRUT_PARTIAL), so that the work area starts below it. Used by
// scripts/test-desktops.sh.
//
//   dock_panel HEIGHT [bottom]
//
// With "bottom" the panel lies across the bottom of the screen instead, as Xfce's, LXQt's and
// Cinnamon's do.
//
// Prints "mapped 0x<window id>" once the panel is on the screen and stays until it is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const bool bottom = argc == 3 && std::string(argv[2]) == "bottom";
  if ((argc != 2 && !bottom) || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: dock_panel HEIGHT [bottom]\n");
    return 2;
  }
  const long height = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "dock_panel: no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const long width = DisplayWidth(display, screen);
  const unsigned long red = 0xFF0000;  // a TrueColor screen's pure red
  const long screenHeight = DisplayHeight(display, screen);
  const Window panel = XCreateSimpleWindow(display, RootWindow(display, screen), 0,
                                           bottom ? int(screenHeight - height) : 0, unsigned(width),
                                           unsigned(height), 0, red, red);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, panel, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each: the top or bottom edge, full
  // width.
  const long top[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
  const long under[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  const long* strut = bottom ? under : top;
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
  // Where it asks to be: openbox places a window without a position of its own.
  XSizeHints place{};
  place.flags = USPosition | PPosition;
  place.x = 0;
  place.y = bottom ? int(screenHeight - height) : 0;
  XSetWMNormalHints(display, panel, &place);
  XStoreName(display, panel, "dock_panel");
  XSelectInput(display, panel, StructureNotifyMask);
  XMapWindow(display, panel);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) {
      std::printf("mapped 0x%lx\n", panel);
      std::fflush(stdout);
    }
  }
}
