// A font as the settings store it: face name, size, colour and style.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

struct FontSpec {
  std::string face;   // Shift-JIS, at most kMaxLineBytes bytes
  int16_t size = 0;   // points
  int32_t color = 0;  // settings colour
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

}  // namespace zolt
