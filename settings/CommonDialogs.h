// The colour dialog of the settings dialog, as the old platform had it: it keeps what it
// edits between its runs, and a run changes it only with OK. The font dialog is our own form
// (FontDialog.h).
#pragma once

#include <cstdint>

#include "core/settings.h"
#include "settings/FontDialog.h"

class QWidget;

namespace zolt {

// A settings colour (a system colour too). The dialog opens at the colour shown; a colour
// left as it was shown keeps the setting, so a system colour stays one.
class ColorDialog {
 public:
  int32_t Color = 0;
  // True with OK.
  bool Execute(QWidget* parent);
};

}  // namespace zolt
