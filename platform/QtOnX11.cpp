// Apart from X11Connection.cpp: Qt's headers do not build after Xlib's (its Status and Bool).
#include <QGuiApplication>

#include "platform/X11Connection.h"

namespace zolt {

bool QtIsOnX11() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

Display* QtWindowsDisplay() {
  return QtIsOnX11() ? SharedXDisplay() : nullptr;
}

}  // namespace zolt
