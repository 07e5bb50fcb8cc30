// The real zolt under Xvfb + openbox: first start, START and the bar, closing, the second
// start, the idle start and the presence file through a whole run.
#include <gtest/gtest.h>

#include "desktop/main_desktop_support.h"
#include "platform/sjis.h"
#include "support/private_session_bus.h"

namespace zolt::desktop {
namespace {

// ZOLT.INI with LAN operation on and a presence file holding a colleague and ourselves.
void SetUpLan(const ZoltHome& home, const std::string& moreIni = "") {
  // moreIni lands after the [LAN] keys, so it has to open with its own section header or its keys
  // would count as LAN settings.
  home.Write("ZOLT.INI", "[LAN]\r\nOperate=1\r\nHandleName=taro\r\nFollowMeFile=" +
                             (home / "FOLLOWME.DAT") + "\r\n" + moreIni);
  // Our own entry starts as 退席, so a later 在席 can only come from the running program. The hanako
  // line is there to show that other people's entries survive the rewrite.
  home.Write("FOLLOWME.DAT", "hanako:" + Sjis("会議室") + "\r\ntaro:" + Sjis("退席") + "\r\n");
}

// Reads the file afresh on each call, so it can be polled inside WaitFor; the result is empty
// while the file has no taro entry.
std::string OwnStatus(const ZoltHome& home) {
  return PresenceStatus(home.Read("FOLLOWME.DAT"), "taro");
}

// The key goes to whichever window has the focus, hence the activation first. It returns without
// waiting for the program to end, so callers follow it with WaitForExit before they look at the
// files.
void CloseWindow(const std::string& window) {
  Xdotool("windowactivate --sync " + window);
  Xdotool("key alt+F4");
}

TEST(MainWindowDesktop, FirstStartCreatesThePhraseFileAndClosingWritesTheSettings) {
  ZoltHome home;
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(home.Exists("ZOLT.DAT"));
  std::string expected;
  // The whole file is compared, so the order of these lines and each CRLF count as well as the
  // words.
  for (const char* line :
       {"[Header]", "私は", "[Orbek]", "日付表示", "食堂", "$ただいま瞑想中", "[Footer]",
        "にいます", "[Saver]", "ただいま席をはずしています", "日付表示"}) {
    expected += Sjis(line) + "\r\n";
  }
  EXPECT_EQ(home.Read("ZOLT.DAT"), expected);
  // Must be checked before the window is closed, since closing is what writes the settings.
  EXPECT_FALSE(home.Exists("ZOLT.INI"));

  CloseWindow(window);
  EXPECT_EQ(zolt.WaitForExit(), 0);
  const std::string ini = home.Read("ZOLT.INI");
  EXPECT_NE(ini.find("Version=1.04"), std::string::npos);
  EXPECT_NE(ini.find("Orbek=1"), std::string::npos);
}

// Our status runs from 退席 in the prepared file to 在席 after the start, 食堂 while the bar is up, 在席
// again after the key, and 退席 at the end.
TEST(MainWindowDesktop, StartShowsTheBarAKeyEndsItAndThePresenceFileFollows) {
  ZoltHome home;
  SetUpLan(home);
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(WaitFor([&] { return OwnStatus(home) == Sjis("在席"); }, 5s));
  EXPECT_EQ(PresenceStatus(home.Read("FOLLOWME.DAT"), "hanako"), Sjis("会議室"));

  Xdotool("windowactivate --sync " + window);
  Xdotool("key space");  // START holds the focus
  ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));
  // Read once, without polling: the status has to be in the file by the time the bar is seen.
  EXPECT_EQ(OwnStatus(home), Sjis("食堂"));

  std::this_thread::sleep_for(500ms);
  Xdotool("key x");
  EXPECT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));
  EXPECT_TRUE(WaitFor([&] { return OwnStatus(home) == Sjis("在席"); }, 5s));
  // Break mode 2: the main window is back in front.
  EXPECT_TRUE(WaitFor([&] { return Shell("xdotool getactivewindow").find(window) == 0; }, 5s));

  CloseWindow(window);
  EXPECT_EQ(zolt.WaitForExit(), 0);
  EXPECT_EQ(OwnStatus(home), Sjis("退席"));
}

TEST(MainWindowDesktop, SecondStartBringsTheFirstToTheFrontAndEnds) {
  ZoltHome home;
  ZoltProcess first(home);
  const std::string window = first.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  // A minimised window drops out of the --onlyvisible search, so finding one again below shows
  // that the second start restored it.
  Xdotool("windowminimize --sync " + window);

  // A home of its own, so that anything the second process wrote would show up here and not mix
  // with the first one's files.
  ZoltHome otherHome;
  ZoltProcess second(otherHome);
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_FALSE(otherHome.Exists("ZOLT.DAT"));  // it created no window and read nothing
  EXPECT_TRUE(WaitFor([&] { return !first.VisibleWindows().empty(); }, 5s));
  EXPECT_TRUE(WaitFor([&] { return Shell("xdotool getactivewindow").find(window) == 0; }, 5s));

  CloseWindow(window);
  EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(MainWindowDesktop, IdleDelayStartsTheBarByItselfWithPausedPresence) {
  ZoltHome home;
  SetUpLan(home, "[Saver]\r\nMode=1\r\nStartDelay=30\r\n");
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  Xdotool("mousemove_relative 3 3");  // the input that loads the counter
  // Taken once xdotool has returned, slightly after the input itself. With StartDelay=30 the
  // measured time may therefore fall a little short of 30 s, and polling for the bar adds to it;
  // 27 to 36 s allows for both.
  const auto lastInput = std::chrono::steady_clock::now();
  // The desktop's own saver is held off while the idle start is on, once more while the
  // bar is up.
  const QStringList idleStartHold{"不在表示の自動起動"};
  EXPECT_EQ(test::SaverInhibitions(), idleStartHold);

  // The limit lies beyond the 36 s upper bound, so a moderately late start fails with its measured
  // time instead of a bare timeout.
  ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 45s));
  const auto idle = std::chrono::steady_clock::now() - lastInput;
  EXPECT_GE(idle, 27s);
  EXPECT_LE(idle, 36s);
  EXPECT_EQ(OwnStatus(home), Sjis("休止"));
  EXPECT_EQ(test::SaverInhibitions(), (QStringList{"不在表示の自動起動", "不在表示中"}));

  Xdotool("key x");
  EXPECT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));
  EXPECT_TRUE(WaitFor([&] { return OwnStatus(home) == Sjis("在席"); }, 5s));
  // Only the bar's hold has gone; the one for the idle start lasts until the program ends.
  EXPECT_EQ(test::SaverInhibitions(), idleStartHold);
  CloseWindow(window);
  EXPECT_EQ(zolt.WaitForExit(), 0);
  EXPECT_EQ(OwnStatus(home), Sjis("退席"));
  EXPECT_EQ(test::SaverInhibitions(), QStringList{});
}

// The share of the idle gauge (12, 142, 400 wide) that is filled in navy.
double IdleGaugeFill(const std::string& window, const ZoltHome& shots) {
  const char* display = std::getenv("DISPLAY");
  const QImage shot = Capture(display ? display : "", window, shots);
  int filled = 0;
  for (int x = 12; x < 412; ++x) filled += shot.pixelColor(x, 148) == QColor(0, 0, 128);
  return filled / 400.0;
}

// Started at login and left alone: the count starts with the program, not at a first input.
TEST(MainWindowDesktop, IdleStartComesStartDelayAfterTheProgramStartWithoutAnyInput) {
  ZoltHome home;
  ZoltHome shots;
  SetUpLan(home, "[Saver]\r\nMode=1\r\nStartDelay=8\r\n");
  const auto started = std::chrono::steady_clock::now();
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  // The gauge runs down from full with the count.
  std::this_thread::sleep_until(started + 3s);
  const double early = IdleGaugeFill(window, shots);
  std::this_thread::sleep_until(started + 5s);
  const double later = IdleGaugeFill(window, shots);
  EXPECT_GT(early, 0.5);
  EXPECT_LT(later, early);
  EXPECT_GT(later, 0.1);
  ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 15s));
  const auto idle = std::chrono::steady_clock::now() - started;
  EXPECT_GE(idle, 7s);
  EXPECT_LE(idle, 12s);
  EXPECT_EQ(OwnStatus(home), Sjis("休止"));
  Xdotool("key x");
  EXPECT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));
  CloseWindow(window);
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

TEST(MainWindowDesktop, TerminationSignalSavesAndSignsOffEvenWithTheBarUp) {
  for (const bool barUp : {false, true}) {
    ZoltHome home;
    SetUpLan(home);
    ZoltProcess zolt(home);
    const std::string window = zolt.WaitForMainWindow();
    ASSERT_FALSE(window.empty());
    if (barUp) {
      Xdotool("windowactivate --sync " + window);
      Xdotool("key space");
      ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));
    }
    // WaitForExit reports death by a signal as 128 plus its number, so an unhandled SIGTERM would
    // give 143; 0 means that the program caught it and ended normally.
    kill(zolt.Pid(), SIGTERM);
    EXPECT_EQ(zolt.WaitForExit(), 0) << "bar up: " << barUp;
    EXPECT_EQ(OwnStatus(home), Sjis("退席")) << "bar up: " << barUp;
    // SetUpLan writes no Version key, so finding one proves that the settings were saved.
    EXPECT_NE(home.Read("ZOLT.INI").find("Version=1.04"), std::string::npos);
  }
}

TEST(MainWindowDesktop, MemoButtonOpensAFileOfTheProgramDirectoryInTheViewer) {
  ZoltHome home;
  home.Write("ZT261220.MEM", "first\r\n" + Sjis("ごはんに行きます") + "\r\n");
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  Xdotool("windowactivate --sync " + window);
  Xdotool("mousemove --window " + window + " 28 24 click 1");  // the memo button
  // Searches anew on each call. xdotool takes the name as a regular expression, so the ^ used
  // below ties the match to the start of the title.
  auto windowNamed = [&](const std::string& name) {
    return !Shell("xdotool search --all --onlyvisible --pid " + std::to_string(zolt.Pid()) +
                  " --name '" + name + "' 2>/dev/null")
                .empty();
  };
  ASSERT_TRUE(WaitFor([&] { return windowNamed("ファイルを開く"); }, 10s));
  // The dialog starts in the program directory: the bare name is found there.
  Xdotool("type --delay 20 ZT261220.MEM");
  Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return windowNamed("^ZT261220.MEM"); }, 10s));
  const std::string viewer = Shell("xdotool search --all --onlyvisible --pid " +
                                   std::to_string(zolt.Pid()) + " --name '^ZT261220.MEM'");
  // The search prints one id per line; only the first is kept, without its newline, which would
  // otherwise end up in the next shell command.
  Xdotool("windowactivate --sync " + viewer.substr(0, viewer.find('\n')));
  Xdotool("key Return");  // OK closes the viewer
  EXPECT_TRUE(WaitFor([&] { return !windowNamed("^ZT261220.MEM"); }, 10s));

  CloseWindow(window);
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

}  // namespace
}  // namespace zolt::desktop
