// Centring a window on the primary screen, as the dialogs open.
#pragma once

class QWidget;

namespace zolt {

// Moves the window so that its frame is centred on the primary screen (nothing without one).
void CentreOnScreen(QWidget& window);

}  // namespace zolt
