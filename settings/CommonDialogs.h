// The font and colour dialogs of the settings dialog, as the old platform had them: each
// keeps what it edits between its runs, and a run changes it only with OK.
#pragma once

#include <cstdint>

#include "core/settings.h"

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

// Face, size, bold, italic and colour in one dialog. A stored face that is not installed is
// shown as the face that stands in for it; the stored name changes only when another face
// is picked.
class FontDialog {
 public:
  FontSpec Font;
  // True with OK.
  bool Execute(QWidget* parent);
};

}  // namespace zolt
