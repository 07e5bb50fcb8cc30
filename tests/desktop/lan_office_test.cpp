// An office of two PCs: two zolt processes, each with its own program directory, X display
// and handle, sharing one presence directory. What one does, the other's board shows, and a
// destination changed from the other PC reaches the first one's away bar.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "desktop/main_desktop_support.h"
#include "platform/sjis.h"

namespace zolt::desktop {
namespace {

std::string DisplayOfTest() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

// Board cells: the grid at (16, 8) with its frame, a title row, rows of 20 pixels.
constexpr int kGridLeft = 17;
constexpr int kGridTop = 9;
int RowMiddle(int row) {
  return kGridTop + 20 + (row - 1) * 20 + 10;
}

QString RowBackground(const QImage& board, int row) {
  return board.pixelColor(kGridLeft + 88 + 128, RowMiddle(row)).name();
}

// Whether the return-time cell of row holds text (pixels other than its background).
bool ReturnTimeShown(const QImage& board, int row) {
  const QColor background = board.pixelColor(kGridLeft + 88 + 138 + 74, RowMiddle(row));
  for (int x = kGridLeft + 88 + 138 + 3; x < kGridLeft + 88 + 138 + 70; ++x) {
    for (int y = RowMiddle(row) - 6; y <= RowMiddle(row) + 6; ++y) {
      if (board.pixelColor(x, y) != background) return true;
    }
  }
  return false;
}

// The widest run of lit pixels in any line of the screen: the away bar (stars are thin).
int BarWidth(const ZoltHome& shots) {
  const QImage screen = Capture(DisplayOfTest(), "root", shots);
  int widest = 0;
  for (int y = 0; y < screen.height(); y += 2) {
    int run = 0;
    for (int x = 0; x < screen.width(); ++x) {
      run = qGray(screen.pixel(x, y)) > 16 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

void WriteLanSettings(const ZoltHome& home, const std::string& handle, const ZoltHome& share,
                      const std::string& more = "") {
  home.Write("ZOLT.INI", "[LAN]\r\nOperate=1\r\nHandleName=" + handle +
                             "\r\nFollowMeFile=" + (share / "FOLLOWME.DAT") + "\r\n" + more);
}

TEST(LanOfficeDesktop, ABoardShowsTheOtherPcAndARemoteChangeReachesItsBar) {
  SecondDisplay displayB;
  ASSERT_TRUE(displayB.Ready());
  ZoltHome share;
  ZoltHome shots;
  share.Write("FollowMe.DAT", "SYS:ROSTER #01\r\n");
  ZoltHome homeA;
  ZoltHome homeB;
  // A asks for a return time at START.
  WriteLanSettings(homeA, "alice", share, "[Clock]\r\nDspMode=1\r\n");
  WriteLanSettings(homeB, "bob", share);
  auto status = [&](const std::string& handle) {
    return PresenceStatus(share.Read("FollowMe.DAT"), handle);
  };

  ZoltProcess pcA(homeA);
  ZoltProcess pcB(homeB, displayB.Name());
  const std::string windowA = pcA.WaitForMainWindow();
  const std::string windowB = pcB.WaitForMainWindow();
  ASSERT_FALSE(windowA.empty());
  ASSERT_FALSE(windowB.empty());
  ASSERT_TRUE(WaitFor(
      [&] { return status("alice") == Sjis("在席") && status("bob") == Sjis("在席"); }, 5s));

  // B opens its board: A's row (row 2 or 3, by who came first) is green.
  pcB.Xdotool("windowactivate --sync " + windowB);
  pcB.Xdotool("mousemove --window " + windowB + " 104 22 click 1");  // AGD
  std::string board;
  ASSERT_TRUE(WaitFor([&] { return !(board = pcB.WindowNamed("^AGD")).empty(); }, 10s));
  const std::string file = share.Read("FollowMe.DAT");
  const int rowA = file.find("alice:") < file.find("bob:") ? 2 : 3;
  const int rowB = 5 - rowA;
  EXPECT_TRUE(WaitFor(
      [&] { return RowBackground(Capture(displayB.Name(), board, shots), rowA) == "#008000"; },
      3s));

  // A goes out with a return time.
  Xdotool("windowactivate --sync " + windowA);
  Xdotool("key space");  // START
  std::string returnTimeA;
  ASSERT_TRUE(
      WaitFor([&] { return !(returnTimeA = pcA.WindowNamed("戻席時刻設定")).empty(); }, 10s));
  Xdotool("windowactivate --sync " + returnTimeA);
  Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return pcA.BarShown(); }, 10s));
  const std::string goneOut = status("alice");
  EXPECT_EQ(goneOut.substr(0, 5), Sjis("食堂") + "@");
  // B's board shows A's destination and return time within its ten seconds.
  EXPECT_TRUE(WaitFor(
      [&] {
        const QImage shot = Capture(displayB.Name(), board, shots);
        return RowBackground(shot, rowA) == "#ffffff" && ReturnTimeShown(shot, rowA);
      },
      11s));
  EXPECT_EQ(RowBackground(Capture(displayB.Name(), board, shots), rowB), "#008000");
  pcB.Xdotool("windowactivate --sync " + board);
  pcB.Xdotool("key Return");  // OK closes the board
  ASSERT_TRUE(WaitFor([&] { return pcB.WindowNamed("^AGD").empty(); }, 5s));
  const int barBefore = BarWidth(shots);

  // From B, A's destination is changed, with a return time.
  pcB.Xdotool("windowactivate --sync " + windowB);
  pcB.Xdotool("mousemove --window " + windowB + " 78 22 click 1");  // LAN
  std::string lan;
  ASSERT_TRUE(WaitFor([&] { return !(lan = pcB.WindowNamed("ＬＡＮ対応の設定")).empty(); }, 10s));
  pcB.Xdotool("windowactivate --sync " + lan);
  // Page "リモート設定" is up; its controls lie below the tabs.
  pcB.Xdotool("mousemove --window " + lan + " 230 116 click 1");  // the handle whose line changes
  pcB.Xdotool("key ctrl+a");
  pcB.Xdotool("type --delay 20 alice");
  pcB.Xdotool("mousemove --window " + lan + " 230 160 click 1");  // the destination box
  pcB.Xdotool("key ctrl+a");
  pcB.Xdotool("type --delay 20 'Meeting room 42'");
  pcB.Xdotool("mousemove --window " + lan + " 32 203 click 1");   // the return-time check
  pcB.Xdotool("mousemove --window " + lan + " 234 205 click 1");  // 行先変更
  std::string returnTimeB;
  ASSERT_TRUE(
      WaitFor([&] { return !(returnTimeB = pcB.WindowNamed("戻席時刻設定")).empty(); }, 10s));
  pcB.Xdotool("windowactivate --sync " + returnTimeB);
  pcB.Xdotool("key Return");
  ASSERT_TRUE(WaitFor([&] { return status("alice").rfind("Meeting room 42@", 0) == 0; }, 10s))
      << status("alice");
  EXPECT_EQ(status("alice").size(), std::string("Meeting room 42@").size() + 5);
  EXPECT_EQ(status("bob"), Sjis("在席"));
  pcB.Xdotool("windowactivate --sync " + lan);
  pcB.Xdotool("mousemove --window " + lan + " 405 77 click 1");  // OK
  ASSERT_TRUE(WaitFor([&] { return pcB.WindowNamed("ＬＡＮ対応の設定").empty(); }, 5s));

  // A's bar takes the longer destination at its next minute change (and may need a few
  // seconds to move back onto the screen whole).
  EXPECT_TRUE(WaitFor([&] { return BarWidth(shots) > barBefore + 60; }, 75s))
      << "bar width " << barBefore << " -> " << BarWidth(shots);

  // A comes back and ends the program: B's board shows A's row in navy.
  pcB.Xdotool("windowactivate --sync " + windowB);
  pcB.Xdotool("mousemove --window " + windowB + " 104 22 click 1");
  ASSERT_TRUE(WaitFor([&] { return !(board = pcB.WindowNamed("^AGD")).empty(); }, 10s));
  EXPECT_TRUE(ReturnTimeShown(Capture(displayB.Name(), board, shots), rowA));
  Xdotool("key x");
  ASSERT_TRUE(WaitFor([&] { return !pcA.BarShown(); }, 10s));
  Xdotool("windowactivate --sync " + windowA);
  Xdotool("key alt+F4");
  EXPECT_EQ(pcA.WaitForExit(), 0);
  EXPECT_EQ(status("alice"), Sjis("退席"));
  EXPECT_TRUE(WaitFor(
      [&] { return RowBackground(Capture(displayB.Name(), board, shots), rowA) == "#000080"; },
      11s));
  pcB.Xdotool("windowactivate --sync " + board);
  pcB.Xdotool("key Return");
  pcB.Xdotool("windowactivate --sync " + windowB);
  pcB.Xdotool("key alt+F4");
  EXPECT_EQ(pcB.WaitForExit(), 0);
  EXPECT_EQ(status("bob"), Sjis("退席"));
}

}  // namespace
}  // namespace zolt::desktop
