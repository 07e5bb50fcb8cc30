// Centring a window on the primary screen, as the dialogs open.
#pragma once

class QWidget;

namespace zolt {

// Moves the window so that its inner area is centred on the primary screen (nothing without
// one), at the same place at every showing.
void CentreOnScreen(QWidget& window);

}  // namespace zolt
