// The look of the bar window for one absence, set by the main window before it shows the bar.
#pragma once

#include <cstdint>

#include "core/settings.h"

namespace zolt {

// Made from the settings (MakeBarLook); a look made here is all zero.
struct BarLook {
  int32_t WindowColor{};      // packed RGB: black for CRT (Display 0), white for LCD
  FontSpec BarFont;           // the bar's font
  int32_t BarPanelColor{};    // settings colour (system colours allowed)
  bool Sunken{};              // inner bevel of the bar (and the preview)
  FontSpec ClockFont;         // the clock's font, size already BarFont size - 1
  int32_t ClockPanelColor{};  // the clock box's colour
};

}  // namespace zolt
