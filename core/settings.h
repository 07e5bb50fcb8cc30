// The Settings record: every value of ZOLT.INI, owned by the main window. Its defaults live
// in the key table of the settings file (DefaultSettings); a record made here is all zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/colors.h"
#include "platform/font_spec.h"
#include "platform/text_lines.h"

namespace zolt {

// Byte limits of the texts the record holds (Shift-JIS bytes). Paths, phrases and the other
// texts are lines of at most kMaxLineBytes.
inline constexpr std::size_t kMaxPasswordBytes = 8;
inline constexpr std::size_t kMaxHandleBytes = 8;

struct Settings {
  FontSpec BarFont;
  FontSpec ClockFont;
  int32_t BarColor{};
  int16_t BarStyle{};
  bool Pattern{};
  std::string PatternFile;
  int16_t DrawMode{};
  int32_t ClkColor{};
  int16_t DspMode{};
  bool PWReq{};
  bool Scramble{};
  std::string PWstr;  // plain, at most kMaxPasswordBytes
  int16_t SaverMode{};
  int16_t SvStrPtr{};
  int16_t StartDelay{};
  bool Operate{};
  std::string HandleName;  // at most kMaxHandleBytes
  std::string FollowMeFile;
  bool IconStart{};
  int16_t Speed{};
  int16_t BreakMode{};
  int16_t Display{};
  int16_t MemDeleteMode{};
  bool MouseMoveDetect{};
  bool TrayIcon{};  // section Tray: the icon in the desktop's tray
  bool operator==(const Settings&) const = default;
};

}  // namespace zolt
