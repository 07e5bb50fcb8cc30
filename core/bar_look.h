// The look of the bar window for one absence, set by the main window before it shows the bar.
#pragma once

#include <cstdint>

#include "core/settings.h"

namespace zolt {

// Made from the settings (MakeBarLook); a look made here is all zero.
struct BarLook {
  int32_t WindowColor{};      // packed RGB: black for CRT (Display 0), white for LCD
  FontSpec BarFont;           // Panel1 font
  int32_t BarPanelColor{};    // settings colour (system colours allowed)
  bool Sunken{};              // inner bevel of Panel1 (and the preview)
  FontSpec ClockFont;         // Panel2 font, size already BarFont size - 1
  int32_t ClockPanelColor{};  // Panel2 colour
};

}  // namespace zolt
