// Active grabs of the keyboard and the pointer on X11, as screen lockers take them, made on
// Qt's own X connection so that the events still come to the program's windows. Both are
// taken with owner events: input for a window of the program goes to it as usual, the rest
// to the grab window. False without X11, or while another client holds the device.
#pragma once

#include <QWindow>

namespace zolt {

bool GrabKeyboard(WId window);
bool GrabPointer(WId window);
void UngrabKeyboard();
void UngrabPointer();

// Tells an XWayland compositor that this window may grab the keyboard (the
// _XWAYLAND_MAY_GRAB_KEYBOARD message, which mutter honours when the user allows XWayland grabs
// with org.gnome.mutter.wayland xwayland-allow-grabs; window managers on X ignore it). The
// compositor weighs it when the grab is taken, so a grab held already is taken again after it.
// False without X11.
bool OfferKeyboardGrabToCompositor(WId window);

}  // namespace zolt
