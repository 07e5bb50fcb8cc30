// What the window manager (openbox) is told of the real zolt's windows: their captions exactly
// as designed, and the title-bar buttons each window offers.
#include <gtest/gtest.h>

#include "desktop/main_desktop_support.h"

// Last: the macros of Xlib (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>

namespace zolt::desktop {
namespace {

std::string Property(const std::string& window, const std::string& name) {
  // A UTF-8 locale, so that xprop shows the captions' characters rather than escapes.
  return Shell("LC_ALL=C.UTF-8 xprop -notype -id " + window + " " + name);
}

// The caption as the window manager shows it.
std::string Caption(const std::string& window) {
  return Property(window, "_NET_WM_VISIBLE_NAME");
}

// _MOTIF_WM_HINTS as flags, functions, decorations: functions 0x04 move, 0x08 minimise, 0x20
// close (0x02 resize, 0x10 maximise); decorations 0x02 border, 0x08 title, 0x10 window menu,
// 0x20 minimise button.
std::string MotifHints(const std::string& window) {
  return Property(window, "_MOTIF_WM_HINTS");
}

std::string WindowNamed(const ZoltProcess& zolt, const std::string& name) {
  std::string window;
  WaitFor(
      [&] {
        const std::string found =
            Shell("xdotool search --all --onlyvisible --pid " + std::to_string(zolt.Pid()) +
                  " --name '^" + name + "$' 2>/dev/null");
        window = found.substr(0, found.find('\n'));
        return !window.empty();
      },
      10s);
  return window;
}

// Asks the window manager to maximise the window, as a pager or a keyboard binding would.
void AskToMaximise(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XCloseDisplay(display);
}

TEST(WindowManagerDesktop, EachWindowHasItsCaptionAndItsTitleBarButtons) {
  ZoltHome home;
  home.Write("ZOLT.INI", "[Clock]\r\nDspMode=1\r\n[PassWord]\r\nPWReq=1\r\nPWstr=abc\r\n");
  ZoltProcess zolt(home);
  const std::string main = zolt.WaitForMainWindow();
  ASSERT_FALSE(main.empty());

  // The main window: minimise and close; fixed in size, so never resized or maximised.
  EXPECT_EQ(Caption(main), "_NET_WM_VISIBLE_NAME = \"Orbek for Windows\"\n");
  EXPECT_EQ(MotifHints(main), "_MOTIF_WM_HINTS = 0x3, 0x2c, 0x3a, 0x0, 0x0\n");
  const std::string actions = Property(main, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(actions.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << actions;
  EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
  const std::string geometry = Shell("xdotool getwindowgeometry " + main);
  AskToMaximise(main);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Shell("xdotool getwindowgeometry " + main), geometry);
  EXPECT_EQ(Property(main, "_NET_WM_STATE").find("MAXIMIZED"), std::string::npos);

  // The about box: close only.
  Xdotool("windowactivate --sync " + main);
  Xdotool("mousemove --window " + main + " 126 24 click 1");  // the help button
  std::this_thread::sleep_for(500ms);
  Xdotool("key a");  // バージョン情報(A)
  const std::string about = WindowNamed(zolt, "=ZOLT= バージョン情報");
  ASSERT_FALSE(about.empty());
  EXPECT_EQ(MotifHints(about), "_MOTIF_WM_HINTS = 0x3, 0x24, 0x1a, 0x0, 0x0\n");
  Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return WindowNamed(zolt, "=ZOLT= バージョン情報").empty(); }, 10s));

  // The return-time dialog and the password prompt offer no button: openbox, which draws
  // minimise, maximise and close on every title bar, gives them none (a border only: frame
  // extents of 1 all round, no title bar on top).
  Xdotool("windowactivate --sync " + main);
  Xdotool("key space");  // START
  const std::string returnTime = WindowNamed(zolt, "戻席時刻設定");
  ASSERT_FALSE(returnTime.empty());
  EXPECT_EQ(Caption(returnTime), "_NET_WM_VISIBLE_NAME = \"戻席時刻設定\"\n");
  EXPECT_EQ(MotifHints(returnTime), "_MOTIF_WM_HINTS = 0x3, 0x4, 0x2, 0x0, 0x0\n");
  EXPECT_EQ(Property(returnTime, "_NET_FRAME_EXTENTS"), "_NET_FRAME_EXTENTS = 1, 1, 1, 1\n");
  Xdotool("key Return");  // OK
  ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));

  // The bar: named for the program, with its icon, and out of task bars and pagers.
  std::string bar;
  for (const std::string& window : zolt.VisibleWindows()) {
    if (window != main) bar = window;
  }
  ASSERT_FALSE(bar.empty());
  EXPECT_EQ(Property(bar, "_NET_WM_NAME"), "_NET_WM_NAME = \"ＺＯＬＴ\"\n");
  const std::string barState = Property(bar, "_NET_WM_STATE");
  EXPECT_NE(barState.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << barState;
  EXPECT_NE(barState.find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos) << barState;
  EXPECT_NE(barState.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << barState;
  const std::string icon = Property(main, "_NET_WM_ICON");
  EXPECT_NE(icon.find("Icon (16 x 16)"), std::string::npos) << icon.substr(0, 80);
  EXPECT_EQ(Property(bar, "_NET_WM_ICON"), icon);

  std::this_thread::sleep_for(500ms);
  Xdotool("key x");
  const std::string password = WindowNamed(zolt, "パスワード＆メモ");
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(MotifHints(password), "_MOTIF_WM_HINTS = 0x3, 0x4, 0x2, 0x0, 0x0\n");
  EXPECT_EQ(Property(password, "_NET_FRAME_EXTENTS"), "_NET_FRAME_EXTENTS = 1, 1, 1, 1\n");
  Xdotool("type --delay 30 abc");
  Xdotool("key Return");
  EXPECT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));

  Xdotool("windowactivate --sync " + main);
  Xdotool("key alt+F4");
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

}  // namespace
}  // namespace zolt::desktop
