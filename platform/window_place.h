// Where a window stored at a place of the settings goes on the screens there are now.
#pragma once

#include <cstdint>
#include <vector>

namespace zolt {

struct ScreenArea {
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;
};

struct WindowPlace {
  int32_t left = 0;
  int32_t top = 0;
};

// How much of a title bar must show on a screen to take hold of it.
constexpr int kTitleBarShown = 48;
// The title bar's height before a window manager has framed the window.
constexpr int kAssumedTitleBarHeight = 24;

// The top left of a window width x height (its frame) asked to stand at (left, top): the place
// itself when its title bar (the top titleHeight pixels, kTitleBarShown of them wide) shows
// whole in height on one of the screens; otherwise the nearest place on the nearest screen
// where the window shows whole (its top left corner there when it is larger than the screen).
// Any 32-bit place is taken without overflow; no screens leaves the place as it is, within
// what a 32-bit place can hold with the window's size added.
WindowPlace PlaceOnScreens(int64_t left, int64_t top, int64_t width, int64_t height,
                           const std::vector<ScreenArea>& screens,
                           int titleHeight = kAssumedTitleBarHeight);

}  // namespace zolt
