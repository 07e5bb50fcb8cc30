// The real zolt under Xvfb + openbox with files and settings a tester made hostile: a FIFO
// as the pattern picture, a huge bar font, links into a directory that is not there, a
// refused save at a signal, a window place off every screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "desktop/main_desktop_support.h"
#include "memo/memo_file.h"
#include "platform/clock.h"
#include "platform/sjis.h"

namespace zolt::desktop {
namespace {

// The place of a window's top left corner on the screen.
std::pair<int, int> WindowPosition(const std::string& window) {
  std::istringstream out(Shell("xdotool getwindowgeometry --shell " + window));
  int x = -1;
  int y = -1;
  for (std::string line; std::getline(out, line);) {
    if (line.starts_with("X=")) x = std::stoi(line.substr(2));
    if (line.starts_with("Y=")) y = std::stoi(line.substr(2));
  }
  return {x, y};
}

// The value of key= in a settings file's text (the first one), -1 when there is none.
int IntegerOf(const std::string& ini, const std::string& key) {
  const std::size_t at = ini.find("\n" + key + "=");
  return at == std::string::npos ? -1 : std::stoi(ini.substr(at + key.size() + 2));
}

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Pattern=1 with PatternFile a FIFO no one writes: the main window comes up (with the preview
// left without picture) and the bar shows, and a signal ends the program.
TEST(HostileFilesDesktop, AFifoAsThePatternPictureBlocksNeitherTheStartNorTheBar) {
  ZoltHome home;
  ASSERT_EQ(mkfifo((home / "x.bmp").c_str(), 0600), 0);
  home.Write("ZOLT.INI", "[Bar]\r\nPattern=1\r\nPatternFile=x.bmp\r\n");
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow(15s);
  ASSERT_FALSE(window.empty());
  Xdotool("windowactivate --sync " + window);
  Xdotool("key space");
  EXPECT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));
  kill(zolt.Pid(), SIGTERM);
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

// FontSize=32767 held START for 20 seconds while the clock font shrank point by point.
TEST(HostileFilesDesktop, AHugeBarFontDoesNotHoldStart) {
  ZoltHome home;
  home.Write("ZOLT.INI", "[Bar]\r\nFontSize=32767\r\n");
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  Xdotool("windowactivate --sync " + window);
  Xdotool("key space");
  EXPECT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 8s));
  kill(zolt.Pid(), SIGTERM);
  EXPECT_EQ(zolt.WaitForExit(), 0);
  // The size kept is one the screen shows (1024 lines: 621 points).
  EXPECT_NE(home.Read("ZOLT.INI").find("FontSize=621\r\n"), std::string::npos);
}

// ZOLT.INI and ZOLT.DAT are links into a directory that is not mounted: the start goes on with
// the defaults, the end gives the write error (on standard error for a signal), and both stay
// links.
TEST(HostileFilesDesktop, LinksIntoAnAbsentDirectoryStayLinks) {
  ZoltHome home;
  const std::string absent = home / "share-not-mounted";
  for (const char* name : {"ZOLT.INI", "ZOLT.DAT"}) {
    ASSERT_EQ(symlink((absent + "/" + name).c_str(), (home / name).c_str()), 0);
  }
  const std::string errors = home / "stderr.txt";
  ZoltProcess zolt(home, "", errors);
  ASSERT_FALSE(zolt.WaitForMainWindow().empty());
  kill(zolt.Pid(), SIGTERM);
  EXPECT_EQ(zolt.WaitForExit(), 0);
  EXPECT_TRUE(IsLink(home / "ZOLT.INI"));
  EXPECT_TRUE(IsLink(home / "ZOLT.DAT"));
  EXPECT_FALSE(std::filesystem::exists(absent));
  EXPECT_NE(home.Read("stderr.txt").find("ZOLT.INI に書き込めません"), std::string::npos);
}

// A save refused at a signal goes to standard error and the program ends; closed by the user,
// the same refusal is the error box.
TEST(HostileFilesDesktop, ASaveRefusedAtASignalGoesToStandardErrorAndTheProgramEnds) {
  ZoltHome home;
  home.Write("ZOLT.INI", "[Misc]\r\nSpeed=5\r\n");
  ASSERT_EQ(chmod((home / "ZOLT.INI").c_str(), 0444), 0);  // read-only, also for root
  {
    ZoltProcess zolt(home, "", home / "stderr.txt");
    ASSERT_FALSE(zolt.WaitForMainWindow().empty());
    kill(zolt.Pid(), SIGTERM);
    EXPECT_EQ(zolt.WaitForExit(), 0);
    EXPECT_NE(home.Read("stderr.txt").find("ZOLT.INI に書き込めません"), std::string::npos);
    EXPECT_EQ(home.Read("ZOLT.INI"), "[Misc]\r\nSpeed=5\r\n");
  }
  ZoltProcess zolt(home, "", home / "stderr.txt");
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  Xdotool("windowactivate --sync " + window);
  Xdotool("key alt+F4");
  EXPECT_TRUE(WaitFor([&] { return !zolt.WindowNamed("^ＺＯＬＴ$").empty(); }, 10s));
  EXPECT_EQ(home.Read("stderr.txt").find("書き込めません"), std::string::npos);
  Xdotool("key Return");
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

// A stored place that shows no title bar on the screen (1280 x 1024) brings the window onto
// it, and the place saved at the end is that one.
TEST(HostileFilesDesktop, AMainWindowPlacedOffTheScreenComesOntoIt) {
  for (const char* place : {"Top=32767\r\nLeft=32767", "Top=5000\r\nLeft=100",
                            "Top=1100\r\nLeft=1300", "Top=-2147483648\r\nLeft=2147483647"}) {
    ZoltHome home;
    home.Write("ZOLT.INI", std::string("[Position]\r\n") + place + "\r\n");
    ZoltProcess zolt(home);
    const std::string window = zolt.WaitForMainWindow();
    ASSERT_FALSE(window.empty()) << place;
    const auto [x, y] = WindowPosition(window);
    EXPECT_GE(x, 0) << place;
    EXPECT_LE(x, 1280 - 400) << place;
    EXPECT_GE(y, 0) << place;
    EXPECT_LE(y, 1024 - 150) << place;
    kill(zolt.Pid(), SIGTERM);
    EXPECT_EQ(zolt.WaitForExit(), 0) << place;
    const std::string saved = home.Read("ZOLT.INI");
    EXPECT_GE(IntegerOf(saved, "Top"), 0) << place;
    EXPECT_LE(IntegerOf(saved, "Top"), 1024 - 150) << place;
    EXPECT_GE(IntegerOf(saved, "Left"), 0) << place;
    EXPECT_LE(IntegerOf(saved, "Left"), 1280 - 400) << place;
  }
}

// Memo files of 1 GB (sparse) and of one line of 1 MB, chosen with the memo button: the viewer
// comes up with the end of each, and the program answers and ends.
TEST(HostileFilesDesktop, HugeMemoFilesOpenInTheViewerAtOnce) {
  ZoltHome home;
  home.Write("ZT261224.MEM", "first\r\n");
  std::filesystem::resize_file(home / "ZT261224.MEM", std::uintmax_t(1) << 30);
  home.Write("ZT261225.MEM", std::string(1024 * 1024, 'w') + "\r\n");
  ZoltProcess zolt(home);
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  for (const std::string name : {"ZT261224.MEM", "ZT261225.MEM"}) {
    Xdotool("windowactivate --sync " + window);
    Xdotool("mousemove --window " + window + " 28 24 click 1");  // the memo button
    ASSERT_TRUE(WaitFor([&] { return !zolt.WindowNamed("ファイルを開く").empty(); }, 10s));
    Xdotool("type --delay 20 " + name);
    Xdotool("key Return");
    ASSERT_TRUE(WaitFor([&] { return !zolt.WindowNamed("^" + name).empty(); }, 10s)) << name;
    const std::string viewer = zolt.WindowNamed("^" + name);
    Xdotool("windowactivate --sync " + viewer);
    Xdotool("key Return");  // OK closes the viewer
    EXPECT_TRUE(WaitFor([&] { return zolt.WindowNamed("^" + name).empty(); }, 10s)) << name;
  }
  kill(zolt.Pid(), SIGTERM);
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

// Today's memo file cannot be written (a directory in its place): the visitor's memo is kept in
// ZTKEPT.MEM when the program is ended by a signal, and the next start says where it is.
TEST(HostileFilesDesktop, AMemoThatCouldNotBeWrittenIsKeptAndToldOfAtTheNextStart) {
  ZoltHome home;
  home.Write("ZOLT.INI", "[PassWord]\r\nPWReq=1\r\nPWstr=abc\r\n");
  ASSERT_TRUE(std::filesystem::create_directory(home / MemoFileName(Now())));
  {
    ZoltProcess zolt(home);
    const std::string window = zolt.WaitForMainWindow();
    ASSERT_FALSE(window.empty());
    Xdotool("windowactivate --sync " + window);
    Xdotool("key space");  // START
    ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));
    std::this_thread::sleep_for(500ms);  // the grace after the bar comes up
    Xdotool("key x");
    ASSERT_TRUE(WaitFor([&] { return !zolt.WindowNamed("パスワード＆メモ").empty(); }, 10s));
    const std::string prompt = zolt.WindowNamed("パスワード＆メモ");
    Xdotool("mousemove --window " + prompt + " 250 72 click 1");  // MEMO
    std::this_thread::sleep_for(300ms);
    Xdotool("type --delay 30 'visitor was here'");
    Xdotool("mousemove --window " + prompt + " 100 37 click 1");  // the password field
    Xdotool("type --delay 30 abc");
    Xdotool("key Return");
    // The write error, and the bar ends all the same.
    ASSERT_TRUE(WaitFor([&] { return !zolt.WindowNamed("^ＺＯＬＴ$").empty(); }, 10s));
    Xdotool("windowactivate --sync " + zolt.WindowNamed("^ＺＯＬＴ$"));
    Xdotool("key Return");
    EXPECT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));
    EXPECT_FALSE(home.Exists("ZTKEPT.MEM"));
    kill(zolt.Pid(), SIGTERM);
    EXPECT_EQ(zolt.WaitForExit(), 0);
  }
  const std::string kept = home.Read("ZTKEPT.MEM");
  EXPECT_NE(kept.find("visitor was here\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find(Sjis("終了時刻")), std::string::npos) << kept;

  ZoltProcess zolt(home);
  ASSERT_FALSE(zolt.WaitForMainWindow().empty());
  ASSERT_TRUE(WaitFor([&] { return !zolt.WindowNamed("^ＺＯＬＴ$").empty(); }, 10s));
  const std::string notice = Shell("xdotool getwindowname " + zolt.WindowNamed("^ＺＯＬＴ$"));
  EXPECT_FALSE(notice.empty());
  Xdotool("windowactivate --sync " + zolt.WindowNamed("^ＺＯＬＴ$"));
  Xdotool("key Return");
  kill(zolt.Pid(), SIGTERM);
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

// A visitor's memo, left unwritten by a failed write (its error box up) or typed at the open
// prompt with no right password yet, is kept in ZTKEPT.MEM however the program ends: a signal
// (a logout) or the end of the X server, after which Qt ends the process by exit().
TEST(HostileFilesDesktop, AVisitorsMemoIsKeptWhenTheXServerEndsOrASignalComes) {
  struct Case {
    const char* name;
    bool rightPassword;  // typed, and the write fails
    bool endXServer;     // else SIGTERM
  };
  for (const Case& c : {Case{"failed write, X server ends", true, true},
                        Case{"typed only, X server ends", false, true},
                        Case{"typed only, SIGTERM", false, false}}) {
    SCOPED_TRACE(c.name);
    SecondDisplay display;
    ASSERT_TRUE(display.Ready());
    ZoltHome home;
    home.Write("ZOLT.INI", "[PassWord]\r\nPWReq=1\r\nPWstr=abc\r\n");
    if (c.rightPassword) {
      ASSERT_TRUE(std::filesystem::create_directory(home / MemoFileName(Now())));
    }
    ZoltHome logs;
    ZoltProcess zolt(home, display.Name(), logs / "stderr");
    const std::string window = zolt.WaitForMainWindow();
    ASSERT_FALSE(window.empty());
    zolt.Xdotool("windowactivate --sync " + window);
    zolt.Xdotool("key space");  // START
    ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));
    std::this_thread::sleep_for(500ms);  // the grace after the bar comes up
    zolt.Xdotool("key x");
    ASSERT_TRUE(WaitFor([&] { return !zolt.WindowNamed("パスワード＆メモ").empty(); }, 10s));
    const std::string prompt = zolt.WindowNamed("パスワード＆メモ");
    zolt.Xdotool("mousemove --window " + prompt + " 250 72 click 1");  // MEMO
    std::this_thread::sleep_for(300ms);
    zolt.Xdotool("type --delay 30 'visitor was here'");
    if (c.rightPassword) {
      zolt.Xdotool("mousemove --window " + prompt + " 100 37 click 1");  // the password field
      zolt.Xdotool("type --delay 30 abc");
      zolt.Xdotool("key Return");
      ASSERT_TRUE(WaitFor([&] { return !zolt.WindowNamed("^ＺＯＬＴ$").empty(); }, 10s));
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(home.Exists("ZTKEPT.MEM"));
    if (c.endXServer) {
      display.Stop();
      EXPECT_NE(zolt.WaitForExit(), -1);
    } else {
      kill(zolt.Pid(), SIGTERM);
      EXPECT_EQ(zolt.WaitForExit(), 0);
    }
    const std::string kept = home.Exists("ZTKEPT.MEM") ? home.Read("ZTKEPT.MEM") : "";
    EXPECT_NE(kept.find("visitor was here\r\n"), std::string::npos) << kept << logs.Read("stderr");
    EXPECT_EQ(kept.find(Sjis("終了時刻")) != std::string::npos, c.rightPassword) << kept;
  }
}

}  // namespace
}  // namespace zolt::desktop
