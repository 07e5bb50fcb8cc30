// The X desktop services of the main window on the test's X server: the screen saver switch
// and the class of the active window.
#include <gtest/gtest.h>

#include <string>

#include "desktop/main_desktop_support.h"
#include "platform/ActiveWindow.h"
#include "platform/ScreenSaver.h"

// Xlib last: its macros would clash with the test framework.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// X.h names a constant like the screen-saver query.
#undef ScreenSaverActive

namespace zolt::desktop {
namespace {

int ServerTimeout() {
  Display* display = XOpenDisplay(nullptr);
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
  XCloseDisplay(display);
  return timeout;
}

TEST(MainPlatformDesktop, ScreenSaverSwitchedOffAndBackToItsOwnTimeout) {
  Shell("xset s 321");
  ASSERT_EQ(ServerTimeout(), 321);
  EXPECT_TRUE(ScreenSaverActive());
  SetScreenSaverActive(false);
  EXPECT_EQ(ServerTimeout(), 0);
  EXPECT_FALSE(ScreenSaverActive());
  SetScreenSaverActive(false);  // twice off keeps the remembered timeout
  SetScreenSaverActive(true);
  EXPECT_EQ(ServerTimeout(), 321);

  // The bar's suspension nests and leaves the timeout as it was.
  SuspendScreenSaver();
  SuspendScreenSaver();
  ResumeScreenSaver();
  ResumeScreenSaver();
  EXPECT_EQ(ServerTimeout(), 321);
  Shell("xset s default");
}

TEST(MainPlatformDesktop, ActiveWindowOfClassTtyPausesTheCountdown) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  auto makeWindow = [&](const char* windowClass) {
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0);
    XClassHint hint{const_cast<char*>("zolttest"), const_cast<char*>(windowClass)};
    XSetClassHint(display, window, &hint);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
  };
  const Window terminal = makeWindow("tty");
  Xdotool("windowactivate --sync " + std::to_string(terminal));
  EXPECT_TRUE(WaitFor([] { return IsDosBoxActive(); }, 3s));

  const Window other = makeWindow("Other");
  Xdotool("windowactivate --sync " + std::to_string(other));
  EXPECT_TRUE(WaitFor([] { return ActiveWindowClass() == "Other"; }, 3s));
  EXPECT_FALSE(IsDosBoxActive());

  // The active window vanishing under the query is no error. The terminal goes first, so
  // that the window manager cannot hand the focus back to it.
  XDestroyWindow(display, terminal);
  XDestroyWindow(display, other);
  XSync(display, False);
  EXPECT_FALSE(IsDosBoxActive());
  XCloseDisplay(display);
}

}  // namespace
}  // namespace zolt::desktop
