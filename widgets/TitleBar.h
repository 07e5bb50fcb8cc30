// The title-bar buttons a window offers, told to the window manager exactly.
#pragma once

class QWidget;

namespace zolt {

// From each show of window on, the window manager's Motif hints say exactly what its flags
// give: a close button only with Qt::WindowCloseButtonHint, minimise only with
// Qt::WindowMinimizeButtonHint, and neither resizing nor maximising when the window has a
// fixed size. (Qt itself asks for every function when a window has no button at all, and
// always for resizing.) A window that offers none of these has no title bar on openbox, which
// draws all three buttons on every title bar. Does nothing for frameless windows and off X11.
void TellTitleBarButtons(QWidget* window);

}  // namespace zolt
