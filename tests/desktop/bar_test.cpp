// The away bar on a real X server with openbox: BarShow shows it, xdotool types at it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "support/x_grab_probe.h"

namespace {

// Runs the command through popen and reads its standard output until end of file, so the call
// blocks until the command is done. The exit status is dropped: a failed command is seen only as
// empty or missing text.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Polls the condition and runs this process's Qt events between tries, without which a QWidget of
// the test itself would not get shown or repainted. The condition is tried before the clock is
// looked at, so one that already holds succeeds at once.
bool WaitUntil(const std::function<bool()>& done, int ms = 8000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

// Window ids of the managed windows, bottom to top.
std::vector<unsigned long> Stacking() {
  const std::string out = Shell("xprop -root _NET_CLIENT_LIST_STACKING");
  std::vector<unsigned long> ids;
  // Each id is printed as 0x followed by hex digits; stoul stops at the comma after it, and the
  // search goes on past the prefix just found.
  for (std::size_t at = out.find("0x"); at != std::string::npos; at = out.find("0x", at + 2)) {
    ids.push_back(std::stoul(out.substr(at), nullptr, 16));
  }
  return ids;
}

unsigned long FocusWindow() {
  // The leading 0 turns empty output into window 0, where stoul would throw on an empty string; it
  // does not change a decimal id.
  return std::stoul("0" + Shell("xdotool getwindowfocus"));
}

// A higher index is nearer the front; -1 means the window manager does not list the window.
int StackIndex(unsigned long id) {
  const auto ids = Stacking();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return int(i);
  }
  return -1;
}

class BarDesktop : public ::testing::Test {
 protected:
  void Start(const QStringList& arguments) {
    bar_.setProgram(QString(ZOLT_BUILD_DIR) + "/BarShow");
    bar_.setArguments(arguments);
    bar_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bar_.start();
    ASSERT_TRUE(bar_.waitForStarted());
    // Output can arrive in pieces, so each try appends to output_ and searches all of it.
    ASSERT_TRUE(
        WaitUntil([&] { return output_.append(bar_.readAllStandardOutput()).contains("shown"); }));
    const int at = output_.indexOf("shown 0x");
    // Skips the six characters of "shown " and keeps the 0x, which toULong accepts in base 16:
    // "shown 0x1a" gives 26.
    window_ = output_.mid(at + 6).split('\n').first().toULong(nullptr, 16);
    // Shown and focused: it takes the keys.
    ASSERT_TRUE(WaitUntil([&] { return FocusWindow() == window_; }))
        << "focus " << Shell("xdotool getwindowfocus");
  }
  // The state is checked first because waitForFinished returns false for a process that has
  // already ended.
  bool Ended(int ms = 8000) {
    return bar_.state() == QProcess::NotRunning || bar_.waitForFinished(ms);
  }
  std::string Output() { return output_.append(bar_.readAllStandardOutput()).toStdString(); }
  // A bar left over from a failed test would stay on top and take the keys of the next one.
  ~BarDesktop() override {
    if (bar_.state() != QProcess::NotRunning) {
      bar_.kill();
      bar_.waitForFinished();
    }
  }

  QProcess bar_;
  QByteArray output_;
  unsigned long window_ = 0;
};

TEST_F(BarDesktop, CoversTheScreenStaysOnTopAndAKeyEndsIt) {
  Start({});
  const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
  const std::string geometry = Shell("xwininfo -id " + std::to_string(window_));
  EXPECT_NE(geometry.find("Absolute upper-left X:  0\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Absolute upper-left Y:  0\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Width: " + std::to_string(screen.width()) + "\n"), std::string::npos);
  EXPECT_NE(geometry.find("Height: " + std::to_string(screen.height()) + "\n"), std::string::npos);

  // Another window that asks to come to the front stays below the bar.
  QWidget other;
  other.setWindowTitle("other window");
  other.setGeometry(100, 100, 300, 200);
  other.show();
  ASSERT_TRUE(WaitUntil([&] { return StackIndex(other.winId()) >= 0; }));
  other.raise();
  other.activateWindow();
  Shell("xdotool windowactivate --sync " + std::to_string(other.winId()));
  WaitUntil([] { return false; }, 500);
  EXPECT_GT(StackIndex(window_), StackIndex(other.winId()));
  Shell("xdotool windowactivate --sync " + std::to_string(window_));

  // Without a password the bar holds neither keyboard nor pointer.
  EXPECT_TRUE(zolt::test::KeyboardFree());
  EXPECT_TRUE(zolt::test::PointerFree());

  Shell("xdotool key shift");  // no character: nothing happens
  EXPECT_FALSE(Ended(700));
  Shell("xdotool key a");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(bar_.exitCode(), 0);
  EXPECT_NE(Output().find("closed"), std::string::npos);
}

TEST_F(BarDesktop, PasswordPromptResumesOnAWrongPasswordAndTheRightOneWritesTheMemo) {
  const zolt::test::TempDir memoDir;
  Start({"--pwreq", "--password", "abc", "--memo-dir", QString::fromStdString(memoDir.Dir())});
  const auto dialogShown = [] {
    return !Shell("xdotool search --onlyvisible --name 'パスワード＆メモ'").empty();
  };

  Shell("xdotool key a");
  ASSERT_TRUE(WaitUntil(dialogShown));
  Shell("xdotool type --delay 30 xyz");
  Shell("xdotool key Return");
  ASSERT_TRUE(WaitUntil([&] { return !dialogShown(); }));
  EXPECT_FALSE(Ended(500));  // the bar goes on
  // The next key goes to whichever window has the focus, so the bar must have it back first.
  ASSERT_TRUE(WaitUntil([&] { return FocusWindow() == window_; }));

  Shell("xdotool key b");
  ASSERT_TRUE(WaitUntil(dialogShown));
  Shell("xdotool type --delay 30 abc");
  Shell("xdotool key Return");
  ASSERT_TRUE(Ended());
  EXPECT_NE(Output().find("closed"), std::string::npos);
  int memoFiles = 0;
  // rfind from position 0 matches only at the start of the name, and each match adds 1.
  for (const std::string& name : memoDir.Names()) memoFiles += name.rfind("ZT", 0) == 0;
  EXPECT_EQ(memoFiles, 1);
}

// While a password guards the bar, the bar holds the keyboard and the pointer (another
// client's grab fails); the prompt over it takes the keys and lets the pointer go.
TEST_F(BarDesktop, APasswordBarHoldsKeyboardAndPointerSoTheWindowManagersKeysReachNothing) {
  QWidget other;
  other.setWindowTitle("other window");
  other.setGeometry(100, 100, 300, 200);
  other.show();
  ASSERT_TRUE(WaitUntil([&] { return StackIndex(other.winId()) >= 0; }));
  // Another client holds the keyboard when the bar comes: the bar takes it once it is free.
  zolt::test::KeyboardHold otherClient;
  ASSERT_TRUE(otherClient.held());
  const zolt::test::TempDir memoDir;
  Start({"--pwreq", "--password", "abc", "--memo-dir", QString::fromStdString(memoDir.Dir())});
  otherClient.Release();
  ASSERT_TRUE(WaitUntil([] { return !zolt::test::KeyboardFree(); }, 3000));
  EXPECT_FALSE(zolt::test::PointerFree());

  // openbox's Alt+Tab and its Super+F2 (the second desktop) reach nothing.
  Shell("xdotool key alt+Tab");
  Shell("xdotool key super+F2");
  WaitUntil([] { return false; }, 700);
  EXPECT_EQ(FocusWindow(), window_);
  EXPECT_EQ(Shell("xprop -root _NET_CURRENT_DESKTOP"), "_NET_CURRENT_DESKTOP(CARDINAL) = 0\n");
  EXPECT_FALSE(Ended(100));

  const auto dialogShown = [] {
    return !Shell("xdotool search --onlyvisible --name 'パスワード＆メモ'").empty();
  };
  // The bar's own clicks come to it under its grab (once its first moves are over).
  ASSERT_TRUE(WaitUntil(
      [&] {
        Shell("xdotool click 1");
        return WaitUntil(dialogShown, 300);
      },
      10000));
  EXPECT_FALSE(zolt::test::KeyboardFree());
  EXPECT_TRUE(WaitUntil(zolt::test::PointerFree, 3000));  // for the input method's candidate window
  Shell("xdotool key alt+Tab");
  Shell("xdotool type --delay 30 abc");
  Shell("xdotool key Return");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(zolt::test::KeyboardFree());
  EXPECT_TRUE(zolt::test::PointerFree());
}

}  // namespace
