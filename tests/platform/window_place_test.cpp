#include "platform/window_place.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace zolt {
namespace {

constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();

// A window of 430 x 192 (the main window with its frame) on one screen of 1280 x 1024, and on
// two side by side, the right one shorter and lower.
TEST(WindowPlace, AWindowWhoseTitleBarShowsNowhereComesOntoTheNearestScreen) {
  const std::vector<ScreenArea> one = {{0, 0, 1280, 1024}};
  const std::vector<ScreenArea> two = {{0, 0, 1024, 768}, {1024, 200, 800, 600}};
  struct Case {
    const std::vector<ScreenArea>* screens;
    int64_t left, top;
    int32_t wantLeft, wantTop;
  };
  const Case cases[] = {
      {&one, 100, 100, 100, 100},      // on the screen: stays
      {&one, 32767, 32767, 850, 832},  // far off: the nearest corner
      {&one, 100, 5000, 100, 832},     // below the screen
      {&one, 1300, 1100, 850, 832},    // just off the lower right
      {&one, 400, 1010, 400, 832},     // only the top 14 lines show: no whole title bar
      {&one, 400, 1000, 400, 1000},    // the title bar shows whole: stays
      {&one, 100, -5, 100, 0},         // the title bar above the screen
      {&one, 1250, 300, 850, 300},     // 30 pixels of title bar: too little to take
      {&one, 1200, 300, 1200, 300},    // 80 pixels: enough
      {&one, -350, 300, -350, 300},    // the right end shows
      {&one, kMax, kMax, 850, 832},    // 32-bit extremes, no overflow
      {&one, kMin, kMin, 0, 0},
      {&two, 1100, 100, 1100, 200},  // above the shorter screen: onto it
      {&two, 1100, 900, 1100, 608},  // below it
      {&two, 500, 770, 500, 576},    // just below the left one
      {&two, 3000, 500, 1394, 500},  // right of both
  };
  for (const Case& c : cases) {
    const WindowPlace place = PlaceOnScreens(c.left, c.top, 430, 192, *c.screens);
    EXPECT_EQ(place.left, c.wantLeft) << c.left << "/" << c.top;
    EXPECT_EQ(place.top, c.wantTop) << c.left << "/" << c.top;
  }
}

TEST(WindowPlace, ALargerWindowGoesToTheTopLeftAndNoScreenKeepsItWithin32Bits) {
  const std::vector<ScreenArea> small = {{10, 20, 300, 100}};
  const WindowPlace larger = PlaceOnScreens(5000, 5000, 430, 192, small);
  EXPECT_EQ(larger.left, 10);
  EXPECT_EQ(larger.top, 20);
  const WindowPlace none = PlaceOnScreens(kMax, kMin, 430, 192, {});
  EXPECT_EQ(none.left, kMax - 430);
  EXPECT_EQ(none.top, kMin);
  const WindowPlace kept = PlaceOnScreens(123, 456, 430, 192, {});
  EXPECT_EQ(kept.left, 123);
  EXPECT_EQ(kept.top, 456);
}

}  // namespace
}  // namespace zolt
