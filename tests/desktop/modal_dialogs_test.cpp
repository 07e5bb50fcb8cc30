// The program's modal dialogs under openbox: transient for the window that opened them, not
// lost by minimising, brought back by a click on the window they block, and reopened where
// they first opened; under marco and openbox, a dialog the user moved and minimised comes
// back where the user put it.
#include <gtest/gtest.h>
#include <spawn.h>

#include "desktop/main_desktop_support.h"
#include "support/private_x_server.h"

namespace zolt::desktop {
namespace {

std::string ActiveWindow() {
  const std::string report = Shell("xprop -root _NET_ACTIVE_WINDOW");
  const std::size_t at = report.find("0x");
  return at == std::string::npos ? "" : std::to_string(std::stoul(report.substr(at), nullptr, 16));
}

std::string WindowState(const std::string& window) {
  return Shell("xprop -id " + window + " WM_STATE | sed -n 2p");
}

// The top left of the window's inner area on the screen.
std::string PlaceOf(const std::string& window) {
  return Shell("xwininfo -id " + window + " | grep Absolute");
}

// A tool button of the main window opens the dialog named caption ("" when it does not come).
std::string OpenDialog(const ZoltProcess& zolt, const std::string& main, int buttonX,
                       const std::string& caption) {
  Xdotool("windowactivate --sync " + main);
  Xdotool("mousemove --window " + main + " " + std::to_string(buttonX) + " 24 click 1");
  std::string dialog;
  WaitFor([&] { return !(dialog = zolt.WindowNamed(caption)).empty(); }, 10s);
  return dialog;
}

void CloseWithEscape(const ZoltProcess& zolt, const std::string& caption) {
  Xdotool("key Escape");
  ASSERT_TRUE(WaitFor([&] { return zolt.WindowNamed(caption).empty(); }, 5s));
}

TEST(ModalDialogsDesktop, TransientNotLostAndReopenedWhereFirstOpened) {
  ZoltHome home;
  ZoltProcess zolt(home);
  const std::string main = zolt.WaitForMainWindow();
  ASSERT_FALSE(main.empty());
  Xdotool("windowmove --sync " + main + " 0 0");  // out from under the dialogs

  const std::string settings = OpenDialog(zolt, main, 54, "各種設定");
  ASSERT_FALSE(settings.empty());
  char mainId[32];
  std::snprintf(mainId, sizeof mainId, "0x%lx", std::stoul(main));
  EXPECT_NE(Shell("xprop -id " + settings + " WM_TRANSIENT_FOR").find(mainId), std::string::npos);
  const std::string firstPlace = PlaceOf(settings);

  // Minimise (openbox offers it): the dialog stays up with its opener, and is active.
  Xdotool("windowminimize " + settings);
  EXPECT_TRUE(WaitFor(
      [&] {
        return WindowState(settings).find("Normal") != std::string::npos &&
               WindowState(main).find("Normal") != std::string::npos && ActiveWindow() == settings;
      },
      5s))
      << WindowState(settings) << WindowState(main);

  // Another program's window over it; a click on the blocked main window brings the dialog
  // back in front, and the keys reach it.
  struct Program {
    pid_t pid;
    ~Program() {
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
  } other{fork()};
  if (other.pid == 0) {
    const char* program = ZOLT_BUILD_DIR "/BareWindow";
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string otherWindow;
  ASSERT_TRUE(WaitFor(
      [&] {
        otherWindow = Shell("xdotool search --onlyvisible --pid " + std::to_string(other.pid) +
                            " 2>/dev/null | head -1");
        return !otherWindow.empty() && ActiveWindow() + "\n" == otherWindow;
      },
      10s));
  otherWindow.pop_back();
  Xdotool("windowmove --sync " + otherWindow + " 200 150");
  Xdotool("mousemove --window " + main + " 20 100 click 1");
  EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == settings; }, 5s)) << ActiveWindow();
  CloseWithEscape(zolt, "各種設定");

  // Opened again: at the same place.
  ASSERT_FALSE(OpenDialog(zolt, main, 54, "各種設定").empty());
  EXPECT_EQ(PlaceOf(zolt.WindowNamed("各種設定")), firstPlace);
  CloseWithEscape(zolt, "各種設定");

  const std::string lan = OpenDialog(zolt, main, 80, "ＬＡＮ対応の設定");
  ASSERT_FALSE(lan.empty());
  const std::string lanPlace = PlaceOf(lan);
  CloseWithEscape(zolt, "ＬＡＮ対応の設定");
  ASSERT_FALSE(OpenDialog(zolt, main, 80, "ＬＡＮ対応の設定").empty());
  EXPECT_EQ(PlaceOf(zolt.WindowNamed("ＬＡＮ対応の設定")), lanPlace);
  CloseWithEscape(zolt, "ＬＡＮ対応の設定");

  Xdotool("windowactivate --sync " + main);
  Xdotool("key alt+F4");
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

// With no window manager to hand the focus to the dialog (as openbox does for a transient
// modal one), the program itself brings the dialog back when the window it blocks gets the
// focus or a click.
TEST(ModalDialogsDesktop, TheBlockedWindowHandsOnToTheDialogWithoutAWindowManager) {
  test::PrivateXServer server("1024x768x24");
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const std::string x = "DISPLAY=" + server.display() + " ";
  ZoltHome home;
  ZoltProcess zolt(home, server.display());
  const std::string main = zolt.WaitForMainWindow();
  ASSERT_FALSE(main.empty());
  zolt.Xdotool("windowmove --sync " + main + " 0 0");
  zolt.Xdotool("mousemove --window " + main + " 54 24 click 1");  // the settings button
  std::string dialog;
  ASSERT_TRUE(WaitFor([&] { return !(dialog = zolt.WindowNamed("各種設定")).empty(); }, 10s));
  auto focus = [&] { return Shell(x + "xdotool getwindowfocus"); };
  // xwininfo lists the root's children from the top down.
  auto above = [&](const std::string& upper, const std::string& lower) {
    const std::string tree = Shell(x + "xwininfo -root -children 2>/dev/null");
    auto place = [&](const std::string& window) {
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx ", std::stoul(window));
      return tree.find(id);
    };
    return place(upper) < place(lower) && place(lower) != std::string::npos;
  };
  ASSERT_TRUE(WaitFor([&] { return focus() == dialog + "\n"; }, 5s)) << focus();

  // The focus given to the main window.
  zolt.Xdotool("windowraise " + main);
  ASSERT_TRUE(above(main, dialog));
  zolt.Xdotool("windowfocus " + main);
  EXPECT_TRUE(WaitFor([&] { return focus() == dialog + "\n" && above(dialog, main); }, 5s))
      << focus();

  // A click on it, the dialog lying under it.
  zolt.Xdotool("windowraise " + main);
  ASSERT_TRUE(above(main, dialog));
  zolt.Xdotool("mousemove --window " + main + " 20 100 click 1");
  EXPECT_TRUE(WaitFor([&] { return above(dialog, main); }, 5s));
  EXPECT_EQ(focus(), dialog + "\n");
  zolt.Xdotool("key Escape");
  EXPECT_TRUE(WaitFor([&] { return zolt.WindowNamed("各種設定").empty(); }, 5s));
}

// A window manager of the test's own on a display, stopped with the test.
class WindowManager {
 public:
  WindowManager(const std::string& display, std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string variable = "DISPLAY=" + display;
    std::vector<char*> env{const_cast<char*>(variable.c_str())};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    env.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

class MovedDialogDesktop : public ::testing::TestWithParam<std::vector<std::string>> {};

// The settings dialog dragged by its title bar with the mouse, then minimised through the
// window manager (which both offer, without a minimise button): back where it was dragged.
TEST_P(MovedDialogDesktop, AMovedDialogComesBackFromMinimisedWhereTheUserPutIt) {
  test::PrivateXServer server("1280x1024x24");
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const std::string x = "DISPLAY=" + server.display() + " ";
  WindowManager manager(server.display(), GetParam());
  ASSERT_TRUE(manager.Started()) << GetParam()[0];
  ASSERT_TRUE(WaitFor(
      [&] {
        return Shell(x + "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
               std::string::npos;
      },
      10s));
  ZoltHome home;
  ZoltProcess zolt(home, server.display());
  const std::string main = zolt.WaitForMainWindow();
  ASSERT_FALSE(main.empty());
  zolt.Xdotool("windowactivate --sync " + main);
  zolt.Xdotool("mousemove --window " + main + " 54 24 click 1");  // the settings button
  std::string dialog;
  ASSERT_TRUE(WaitFor([&] { return !(dialog = zolt.WindowNamed("各種設定")).empty(); }, 10s));
  auto place = [&] { return Shell(x + "xwininfo -id " + dialog + " | grep Absolute"); };
  auto state = [&] { return Shell(x + "xprop -id " + dialog + " WM_STATE | sed -n 2p"); };
  std::this_thread::sleep_for(300ms);
  const std::string opened = place();

  // A drag of the title bar, 10 px above the inner area, in steps the window manager follows.
  zolt.Xdotool("mousemove --window " + dialog + " 100 -10");
  zolt.Xdotool("mousedown 1");
  for (int step = 0; step < 10; ++step) {
    zolt.Xdotool("mousemove_relative 12 9");
    std::this_thread::sleep_for(30ms);
  }
  zolt.Xdotool("mouseup 1");
  ASSERT_TRUE(WaitFor([&] { return place() != opened; }, 5s)) << "the drag did not move it";
  const std::string moved = place();

  zolt.Xdotool("windowminimize " + dialog);
  ASSERT_TRUE(WaitFor([&] { return state().find("Normal") != std::string::npos; }, 5s));
  // Given the time a restore and a later placement would take.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(place(), moved) << "opened at " << opened;
  zolt.Xdotool("windowactivate --sync " + dialog);
  zolt.Xdotool("key Escape");
  EXPECT_TRUE(WaitFor([&] { return zolt.WindowNamed("各種設定").empty(); }, 5s));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MovedDialogDesktop,
                         ::testing::Values(std::vector<std::string>{"marco", "--no-composite"},
                                           std::vector<std::string>{"openbox"}),
                         [](const auto& info) { return info.param[0]; });

}  // namespace
}  // namespace zolt::desktop
