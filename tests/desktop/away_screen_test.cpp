// The away bar and the password prompt as a passer-by and a visitor meet them, on real X
// servers with openbox: a long destination typed into the main window stays readable on the
// bar beside a clock of its own, at 96 dpi and at QT_SCALE_FACTOR=2; the prompt grown by MEMO
// stays on the screen above a bottom panel.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>

#include "desktop/main_desktop_support.h"

namespace zolt::desktop {
namespace {

// A run of zolt with QT_SCALE_FACTOR set for it alone.
struct ScaledZolt {
  ScaledZolt(const ZoltHome& home, const std::string& display, int scale) {
    setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
    zolt = std::make_unique<ZoltProcess>(home, display);
    unsetenv("QT_SCALE_FACTOR");
  }
  std::unique_ptr<ZoltProcess> zolt;
};

bool Near(QRgb pixel, int red, int green, int blue) {
  return std::abs(qRed(pixel) - red) < 48 && std::abs(qGreen(pixel) - green) < 48 &&
         std::abs(qBlue(pixel) - blue) < 48;
}

// The bar as the screen shows it, told by its colours: the text (magenta), the clock box (navy)
// and its digits (cyan), as the settings give them by default.
struct BarOnScreen {
  std::vector<std::pair<int, int>> textLines;  // first and last row of each line of text
  int textRight = -1;
  QRect clockBox;
  QRect digits;
};
BarOnScreen FindBar(const QImage& screen) {
  BarOnScreen bar;
  int lineStart = -1;
  int lastTextRow = -10;
  for (int y = 0; y < screen.height(); ++y) {
    bool text = false;
    for (int x = 0; x < screen.width(); ++x) {
      const QRgb p = screen.pixel(x, y);
      if (Near(p, 255, 0, 255)) {
        text = true;
        bar.textRight = std::max(bar.textRight, x);
      } else if (qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 128) {
        bar.clockBox |= QRect(x, y, 1, 1);
      } else if (Near(p, 0, 255, 255)) {
        bar.digits |= QRect(x, y, 1, 1);
      }
    }
    if (!text) continue;
    if (y > lastTextRow + 3) {  // a gap between lines
      if (lineStart >= 0) bar.textLines.push_back({lineStart, lastTextRow});
      lineStart = y;
    }
    lastTextRow = y;
  }
  if (lineStart >= 0) bar.textLines.push_back({lineStart, lastTextRow});
  return bar;
}

// Types a destination of 200 characters into the main window's box (the box keeps its 255
// bytes of them) and presses START; what the bar then shows.
BarOnScreen LongDestinationOnTheBar(const std::string& display, int scale) {
  ZoltHome home;
  ZoltHome shots;
  home.Write("ZOLT.INI", "[Bar]\r\nPattern=0\r\n");
  ScaledZolt run(home, display, scale);
  ZoltProcess& zolt = *run.zolt;
  const std::string window = zolt.WaitForMainWindow();
  EXPECT_FALSE(window.empty());
  if (window.empty()) return {};
  std::string destination;
  for (int i = 0; i < 10; ++i) destination += "東京本社第二会議室で打ち合わせ中です。";
  zolt.Xdotool("windowactivate --sync " + window);
  zolt.Xdotool("key Tab ctrl+a");  // START -> the destination box, its text chosen
  zolt.Xdotool("type --delay 8 '" + destination + "'");
  zolt.Xdotool("key shift+Tab space");  // back to START
  // xdotool maps a key for each of these characters in turn: the X server and the program take
  // their time over the keyboard's mapping changes.
  EXPECT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 60s));
  std::this_thread::sleep_for(1s);
  // The panel alone: a shooting star of the text's colour may cross the screen beside it.
  const std::string panel = zolt.BarPanel();
  EXPECT_FALSE(panel.empty());
  BarOnScreen bar = panel.empty() ? BarOnScreen{} : FindBar(Capture(display, panel, shots));
  zolt.Xdotool("key x");
  EXPECT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));
  zolt.Xdotool("windowactivate --sync " + window);
  zolt.Xdotool("key alt+F4");
  EXPECT_EQ(zolt.WaitForExit(), 0);
  return bar;
}

TEST(AwayScreenDesktop, ALongDestinationStaysReadableBesideALegibleClock) {
  SecondDisplay scaled("1920x1080");
  ASSERT_TRUE(scaled.Ready());
  const char* ownDisplay = std::getenv("DISPLAY");
  const struct {
    std::string display;
    int scale;
  } runs[] = {{ownDisplay ? ownDisplay : "", 1}, {scaled.Name(), 2}};
  for (const auto& run : runs) {
    SCOPED_TRACE("scale " + std::to_string(run.scale));
    const BarOnScreen bar = LongDestinationOnTheBar(run.display, run.scale);
    // Two lines or more, each of glyphs at least 16 pixels high (18 points of Mincho at 96
    // dpi): readable from a step away.
    ASSERT_GE(bar.textLines.size(), 2u);
    for (const auto& [first, last] : bar.textLines) EXPECT_GE(last - first + 1, 16 * run.scale);
    // The clock box with whole digits of a legible size inside it, clear of the text.
    ASSERT_FALSE(bar.clockBox.isEmpty());
    ASSERT_FALSE(bar.digits.isEmpty());
    EXPECT_GE(bar.digits.height(), 12 * run.scale);
    EXPECT_TRUE(bar.clockBox.adjusted(1, 1, -1, -1).contains(bar.digits))
        << "box " << bar.clockBox.x() << "," << bar.clockBox.y() << " " << bar.clockBox.width()
        << "x" << bar.clockBox.height() << " digits " << bar.digits.y() << "+"
        << bar.digits.height();
    EXPECT_LT(bar.textRight + 4 * run.scale, bar.clockBox.left());
  }
}

TEST(AwayScreenDesktop, ThePromptGrownByMemoStaysAboveTheBottomPanelAtScaleTwo) {
  constexpr int kPanel = 48;
  SecondDisplay display("1920x1080", kPanel);
  ASSERT_TRUE(display.Ready());
  ZoltHome home;
  home.Write("ZOLT.INI", "[PassWord]\r\nPWReq=1\r\nPWstr=abc\r\n");
  ScaledZolt run(home, display.Name(), 2);
  ZoltProcess& zolt = *run.zolt;
  const std::string window = zolt.WaitForMainWindow();
  ASSERT_FALSE(window.empty());
  zolt.Xdotool("windowactivate --sync " + window);
  zolt.Xdotool("key space");  // START
  ASSERT_TRUE(WaitFor([&] { return zolt.BarShown(); }, 10s));
  std::this_thread::sleep_for(500ms);
  zolt.Xdotool("key x");
  std::string prompt;
  ASSERT_TRUE(
      WaitFor([&] { return !(prompt = zolt.WindowNamed("パスワード＆メモ")).empty(); }, 10s));
  // MEMO at (215, 59), 72 x 26, in the prompt's own pixels at scale 2.
  zolt.Xdotool("mousemove --window " + prompt + " 502 144 click 1");
  const auto frame = [&] {
    const std::string info = Shell("DISPLAY=" + display.Name() + " xwininfo -id " + prompt);
    const auto number = [&](const std::string& key) {
      const std::size_t at = info.find(key);
      return at == std::string::npos ? -1 : std::stoi(info.substr(at + key.size()));
    };
    return QRect(number("Absolute upper-left X:"), number("Absolute upper-left Y:"),
                 number("Width:"), number("Height:"));
  };
  ASSERT_TRUE(WaitFor([&] { return frame().height() == 2 * 309; }, 5s)) << frame().height();
  std::this_thread::sleep_for(300ms);
  const QRect grown = frame();
  EXPECT_GE(grown.top(), 0);
  EXPECT_LE(grown.bottom(), 1080 - kPanel - 1) << "top " << grown.top();
  zolt.Xdotool("mousemove --window " + prompt + " 300 74 click 1");  // the password field
  zolt.Xdotool("type --delay 30 abc");
  zolt.Xdotool("key Return");
  EXPECT_TRUE(WaitFor([&] { return !zolt.BarShown(); }, 10s));
  zolt.Xdotool("windowactivate --sync " + window);
  zolt.Xdotool("key alt+F4");
  EXPECT_EQ(zolt.WaitForExit(), 0);
}

}  // namespace
}  // namespace zolt::desktop
