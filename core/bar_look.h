// The look of the bar window for one absence, set by the main window before it shows the bar.
#pragma once

#include <cstdint>

#include "core/settings.h"

namespace zolt {

struct BarLook {
  int32_t WindowColor = 0;  // packed RGB: black for CRT (Display 0), white for LCD
  FontSpec BarFont;         // Panel1 font
  int32_t BarPanelColor = kButtonFaceSetting;  // settings colour (system colours allowed)
  bool Sunken = false;                         // inner bevel of Panel1 (and the preview)
  FontSpec ClockFont;                          // Panel2 font, size already BarFont size - 1
  int32_t ClockPanelColor = 8388608;           // Panel2 colour
};

}  // namespace zolt
