// The settings dialog of the real zolt under Xvfb + openbox: a destination and the idle start
// changed with the mouse and the keyboard take effect as soon as OK is pressed.
#include <gtest/gtest.h>

#include "desktop/main_desktop_support.h"
#include "platform/sjis.h"

namespace zolt::desktop {
namespace {

// The X screen saver's timeout, as xset reports it.
int ScreenSaverTimeout() {
  const std::string report = Shell("xset q");
  const std::size_t at = report.find("timeout:");
  return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + 8);
}

std::string VisibleWindowNamed(const ZoltProcess& zolt, const std::string& name) {
  std::istringstream ids(Shell("xdotool search --all --onlyvisible --pid " +
                               std::to_string(zolt.Pid()) + " --name '" + name + "' 2>/dev/null"));
  std::string window;
  std::getline(ids, window);
  return window;
}

// The main window's settings button; the dialog once it is up ("" when it does not come).
std::string OpenSettings(const ZoltProcess& zolt, const std::string& mainWindow) {
  Xdotool("windowactivate --sync " + mainWindow);
  Xdotool("mousemove --window " + mainWindow + " 54 24 click 1");
  std::string dialog;
  WaitFor([&] { return !(dialog = VisibleWindowNamed(zolt, "各種設定")).empty(); }, 10s);
  if (!dialog.empty()) Xdotool("windowactivate --sync " + dialog);
  return dialog;
}

void ClickIn(const std::string& window, int x, int y) {
  Xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
          " click 1");
}

TEST(SettingsDialogDesktop, NewDestinationAndIdleStartTakeEffectOnOk) {
  Shell("xset s 321");
  ZoltHome home;
  home.Write("ZOLT.INI", "[LAN]\r\nOperate=1\r\nHandleName=taro\r\nFollowMeFile=" +
                             (home / "FOLLOWME.DAT") + "\r\n");
  home.Write("FOLLOWME.DAT", "taro:" + Sjis("退席") + "\r\n");
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  auto ownStatus = [&] { return PresenceStatus(home.Read("FOLLOWME.DAT"), "taro"); };

  std::string dialog = OpenSettings(zolt, window);
  ASSERT_FALSE(dialog.empty());
  // Its caption exactly, and a close button as its only title-bar button.
  EXPECT_EQ(Shell("xdotool getwindowname " + dialog), "各種設定\n");
  EXPECT_EQ(Shell("xprop -id " + dialog + " _MOTIF_WM_HINTS"),
            "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0\n");
  ClickIn(dialog, 150, 100);  // the destination list, in front
  Xdotool("key ctrl+End Return");
  Xdotool("type --delay 20 Kaigi");
  ClickIn(dialog, 323, 10);   // tab "セーバ起動"
  ClickIn(dialog, 140, 62);   // "指定文"
  ClickIn(dialog, 192, 173);  // the idle delay
  Xdotool("key ctrl+a");
  Xdotool("type 30");
  Xdotool("key Return");  // OK
  const auto switchedOn = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([&] { return VisibleWindowNamed(zolt, "各種設定").empty(); }, 5s));
  const std::string ini = home.Read("ZOLT.INI");
  EXPECT_NE(ini.find("\r\n[Saver]\r\nMode=1\r\nSvStrPtr=0\r\nStartDelay=30\r\n"), std::string::npos)
      << ini;
  EXPECT_NE(home.Read("ZOLT.DAT").find(Sjis("$ただいま瞑想中") + "\r\nKaigi\r\n[Footer]"),
            std::string::npos);
  EXPECT_EQ(ScreenSaverTimeout(), 0);

  // IDLEMON is in, counting from the OK: 30 s without any input start the bar by itself.
  ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 45s));
  const auto idle = std::chrono::steady_clock::now() - switchedOn;
  EXPECT_GE(idle, 27s);
  EXPECT_LE(idle, 36s);
  EXPECT_EQ(ownStatus(), Sjis("休止"));
  Xdotool("key x");
  ASSERT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));

  // The main window's list holds the new destination: chosen with the keyboard, START
  // announces it.
  Xdotool("windowactivate --sync " + window);
  ClickIn(window, 116, 92);  // the destination box
  Xdotool("key Down Down");
  ClickIn(window, 182, 62);  // START
  ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));
  EXPECT_EQ(ownStatus(), "Kaigi");
  std::this_thread::sleep_for(500ms);
  Xdotool("key x");
  ASSERT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));

  // Switched off again, on the page shown last: the X screen saver has its timeout back.
  dialog = OpenSettings(zolt, window);
  ASSERT_FALSE(dialog.empty());
  ClickIn(dialog, 40, 62);    // "起動せず"
  ClickIn(dialog, 387, 101);  // OK
  ASSERT_TRUE(WaitFor([&] { return VisibleWindowNamed(zolt, "各種設定").empty(); }, 5s));
  EXPECT_NE(home.Read("ZOLT.INI").find("\r\n[Saver]\r\nMode=0\r\n"), std::string::npos);
  EXPECT_EQ(ScreenSaverTimeout(), 321);

  Xdotool("windowactivate --sync " + window);
  Xdotool("key alt+F4");
  EXPECT_EQ(zolt.WaitForExit(), 0);
  Shell("xset s default");
}

}  // namespace
}  // namespace zolt::desktop
