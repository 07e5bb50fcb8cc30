// The Settings record: every value of ZOLT.INI, owned by the main window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/colors.h"

namespace zolt {

struct FontSpec {
  std::string face;  // Shift-JIS, at most 255 bytes
  int16_t size = 0;  // points
  int32_t color = 0;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

struct Settings {
  FontSpec BarFont{"", 28, 16711935, true, false};
  FontSpec ClockFont{"", 27, 16776960, true, false};
  int32_t BarColor = kButtonFaceSetting;
  int16_t BarStyle = 0;
  bool Pattern = true;
  std::string PatternFile = "mrbl_r8.bmp";
  int16_t DrawMode = 0;
  int32_t ClkColor = 8388608;
  int16_t DspMode = 0;
  bool PWReq = false;
  bool Scramble = false;
  std::string PWstr;  // plain, at most 8 bytes
  int16_t SaverMode = 0;
  int16_t SvStrPtr = 0;
  int16_t StartDelay = 180;
  bool Operate = false;
  std::string HandleName = "NoName";
  std::string FollowMeFile = "FollowMe.DAT";
  bool IconStart = false;
  int16_t Speed = 9;
  int16_t BreakMode = 2;
  int16_t Display = 0;
  int16_t MemDeleteMode = 0;
  bool MouseMoveDetect = true;
  bool operator==(const Settings&) const = default;
};

}  // namespace zolt
