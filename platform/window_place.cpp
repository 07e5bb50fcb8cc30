#include "platform/window_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zolt {
namespace {

// The length of [a, a + aLength) within [b, b + bLength).
int64_t Overlap(int64_t a, int64_t aLength, int64_t b, int64_t bLength) {
  return std::max<int64_t>(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

// The gap between [a, a + aLength) and [b, b + bLength), 0 where they meet.
double Gap(int64_t a, int64_t aLength, int64_t b, int64_t bLength) {
  if (a + aLength <= b) return double(b - (a + aLength));
  if (b + bLength <= a) return double(a - (b + bLength));
  return 0;
}

int64_t ClampInto(int64_t at, int64_t length, int64_t start, int64_t room) {
  return std::max(start, std::min(at, start + room - length));
}

int32_t To32(int64_t value, int64_t length) {
  // A window of this length must end within what QRect and the X server can hold.
  const int64_t most = std::numeric_limits<int32_t>::max() - std::max<int64_t>(length, 0);
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), most));
}

}  // namespace

WindowPlace PlaceOnScreens(int64_t left, int64_t top, int64_t width, int64_t height,
                           const std::vector<ScreenArea>& screens, int titleHeight) {
  width = std::max<int64_t>(width, 1);
  height = std::max<int64_t>(height, 1);
  const int64_t title = std::clamp<int64_t>(titleHeight, 1, height);
  const int64_t grip = std::min<int64_t>(width, kTitleBarShown);
  const ScreenArea* nearest = nullptr;
  double nearestGap = 0;
  for (const ScreenArea& s : screens) {
    if (s.width <= 0 || s.height <= 0) continue;
    if (Overlap(left, width, s.left, s.width) >= std::min(grip, s.width) &&
        Overlap(top, title, s.top, s.height) >= std::min(title, s.height)) {
      return {To32(left, width), To32(top, height)};
    }
    const double gap =
        std::hypot(Gap(left, width, s.left, s.width), Gap(top, height, s.top, s.height));
    if (!nearest || gap < nearestGap) {
      nearest = &s;
      nearestGap = gap;
    }
  }
  if (!nearest) return {To32(left, width), To32(top, height)};
  return {To32(ClampInto(left, width, nearest->left, nearest->width), width),
          To32(ClampInto(top, height, nearest->top, nearest->height), height)};
}

}  // namespace zolt
