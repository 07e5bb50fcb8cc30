// Colours of the settings file: RGB packed as blue*65536 + green*256 + red; a negative
// value -n is the system colour of index n-1 (-16: the button face).
#pragma once

#include <cstdint>

namespace zolt {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr int32_t PackRgb(uint8_t red, uint8_t green, uint8_t blue) {
  return int32_t(blue) * 65536 + int32_t(green) * 256 + int32_t(red);
}
constexpr Rgb UnpackRgb(int32_t packed) {
  return Rgb{uint8_t(packed & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t((packed >> 16) & 0xFF)};
}
constexpr bool IsSystemColor(int32_t value) {
  return value < 0;
}
// -n -> n-1; only meaningful when IsSystemColor.
constexpr int SystemColorIndex(int32_t value) {
  return int(-int64_t(value) - 1);
}

// The classic system-colour indices.
enum SystemColor : int {
  kColorScrollBar = 0,
  kColorBackground = 1,
  kColorActiveCaption = 2,
  kColorInactiveCaption = 3,
  kColorMenu = 4,
  kColorWindow = 5,
  kColorWindowFrame = 6,
  kColorMenuText = 7,
  kColorWindowText = 8,
  kColorCaptionText = 9,
  kColorActiveBorder = 10,
  kColorInactiveBorder = 11,
  kColorAppWorkspace = 12,
  kColorHighlight = 13,
  kColorHighlightText = 14,
  kColorBtnFace = 15,
  kColorBtnShadow = 16,
  kColorGrayText = 17,
  kColorBtnText = 18,
  kColorInactiveCaptionText = 19,
  kColorBtnHighlight = 20,
};

constexpr int32_t kButtonFaceSetting = -16;

}  // namespace zolt
