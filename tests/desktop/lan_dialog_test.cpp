// The LAN dialog of the real zolt under Xvfb + openbox, driven with xdotool: OK refuses a
// directory that does not exist, and writes the LAN settings to ZOLT.INI at once.
#include <gtest/gtest.h>

#include "desktop/main_desktop_support.h"
#include "platform/sjis.h"

namespace zolt::desktop {
namespace {

void ClickIn(const std::string& window, int x, int y) {
  Xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
          " click 1");
}

// Replaces the text of the field under the pointer's click at x, y.
void RetypeAt(const std::string& window, int x, int y, const std::string& text) {
  ClickIn(window, x, y);
  Xdotool("key ctrl+a BackSpace");
  Xdotool("type --delay 10 '" + text + "'");
}

TEST(LanDialogDesktop, OkRefusesAMissingDirectoryAndWritesTheSettingsAtOnce) {
  ZoltHome home;
  ZoltHome share;
  home.Write("ZOLT.INI", "[LAN]\r\nOperate=0\r\nHandleName=taro\r\n");
  ZoltProcess zolt(home);
  const std::string main = zolt.WaitForMainWindow();
  ASSERT_FALSE(main.empty());
  Xdotool("windowactivate --sync " + main);
  ClickIn(main, 80, 24);  // LAN
  std::string lan;
  ASSERT_TRUE(WaitFor([&] { return !(lan = zolt.WindowNamed("ＬＡＮ対応の設定")).empty(); }, 10s));
  Xdotool("windowactivate --sync " + lan);
  ClickIn(lan, 30, 10);  // tab "基本設定"
  ClickIn(lan, 40, 70);  // "ＬＡＮ対応動作を行う"
  RetypeAt(lan, 230, 131, share.Dir() + "gone/");
  RetypeAt(lan, 230, 197, "hanako");
  Xdotool("key Return");  // OK
  std::string box;
  ASSERT_TRUE(WaitFor([&] { return !(box = zolt.WindowNamed("^ＺＯＬＴ$")).empty(); }, 5s));
  EXPECT_FALSE(zolt.WindowNamed("ＬＡＮ対応の設定").empty());
  Xdotool("windowactivate --sync " + box);
  Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return zolt.WindowNamed("^ＺＯＬＴ$").empty(); }, 5s));
  EXPECT_EQ(home.Read("ZOLT.INI"), "[LAN]\r\nOperate=0\r\nHandleName=taro\r\n");

  // The directory put right (the focus is back in its field): OK closes and ZOLT.INI has it.
  Xdotool("windowactivate --sync " + lan);
  Xdotool("key ctrl+a BackSpace");
  Xdotool("type --delay 10 '" + share.Dir() + "'");
  Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return zolt.WindowNamed("ＬＡＮ対応の設定").empty(); }, 5s));
  ASSERT_TRUE(
      WaitFor([&] { return home.Read("ZOLT.INI").find("hanako") != std::string::npos; }, 5s));
  const std::string ini = home.Read("ZOLT.INI");
  EXPECT_NE(ini.find("[LAN]\r\nOperate=1\r\nHandleName=hanako\r\nFollowMeFile=" + share.Dir() +
                     "FOLLOWME.DAT\r\n"),
            std::string::npos)
      << ini;

  Xdotool("windowactivate --sync " + main);
  Xdotool("key alt+F4");
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

}  // namespace
}  // namespace zolt::desktop
