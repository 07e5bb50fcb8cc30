// The X server's screen saver through the core protocol (XGetScreenSaver/XSetScreenSaver),
// and the bar's suspension through the MIT-SCREEN-SAVER extension when the server has it.
#include <QGuiApplication>

// After Qt's headers: Xlib's macros (Bool, Status) break them.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

// X.h names a constant like our query; the constant is not used here.
#undef ScreenSaverActive

#include "platform/DesktopSaver.h"
#include "platform/ScreenSaver.h"
#include "platform/X11Connection.h"

namespace zolt {
namespace {

struct SaverValues {
  int timeout = 0;
  int interval = 0;
  int preferBlanking = DefaultBlanking;
  int allowExposures = DefaultExposures;
};

bool ReadValues(Display* display, SaverValues& values) {
  if (!display) return false;
  XGetScreenSaver(display, &values.timeout, &values.interval, &values.preferBlanking,
                  &values.allowExposures);
  return true;
}

void WriteValues(Display* display, const SaverValues& values) {
  XSetScreenSaver(display, values.timeout, values.interval, values.preferBlanking,
                  values.allowExposures);
  XFlush(display);
}

// Values in force before the program switched the saver off.
bool haveSwitchedOff = false;
SaverValues valuesBeforeOff;

int suspendDepth = 0;
bool suspendedByExtension = false;
bool suspendedByTimeout = false;
SaverValues valuesBeforeSuspend;

// The desktop's own saver, held off while the bar is up. Never destroyed (see DesktopSaver).
DesktopSaverHold& BarHold() {
  static DesktopSaverHold* const hold = new DesktopSaverHold("不在表示中");
  return *hold;
}

bool HasSaverExtension(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  return XScreenSaverQueryExtension(display, &eventBase, &errorBase);
}

// Qt's own connection where there is one: the main window reads the saver before its first
// paint, and opening the program's own connection (a round trip and the memory of a second
// Xlib display) can wait until the bar or the timer needs it.
Display* ReadingDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  return display ? display : SharedXDisplay();
}

}  // namespace

bool ScreenSaverActive() {
  SaverValues values;
  if (!ReadValues(ReadingDisplay(), values)) return false;
  return values.timeout != 0;
}

void SetScreenSaverActive(bool active) {
  Display* display = SharedXDisplay();
  SaverValues current;
  if (!ReadValues(display, current)) return;
  if (!active) {
    if (current.timeout == 0) return;  // already off: keep the values remembered earlier
    valuesBeforeOff = current;
    haveSwitchedOff = true;
    current.timeout = 0;
    WriteValues(display, current);
    return;
  }
  if (current.timeout != 0) return;
  if (haveSwitchedOff) {
    WriteValues(display, valuesBeforeOff);
    haveSwitchedOff = false;
  } else {
    // -1 restores the server's default timeout and interval.
    WriteValues(display, SaverValues{-1, -1, current.preferBlanking, current.allowExposures});
  }
}

void SuspendScreenSaver() {
  Display* display = SharedXDisplay();
  if (!display) return;
  if (suspendDepth++ > 0) return;
  BarHold().Hold();
  if (HasSaverExtension(display)) {
    // The server ends the suspension by itself should the program die with the bar up.
    XScreenSaverSuspend(display, True);
    XFlush(display);
    suspendedByExtension = true;
    return;
  }
  SaverValues current;
  ReadValues(display, current);
  if (current.timeout == 0) return;
  valuesBeforeSuspend = current;
  current.timeout = 0;
  WriteValues(display, current);
  suspendedByTimeout = true;
}

void ResumeScreenSaver() {
  Display* display = SharedXDisplay();
  if (!display || suspendDepth == 0) return;
  if (--suspendDepth > 0) return;
  BarHold().Release();
  if (suspendedByExtension) {
    XScreenSaverSuspend(display, False);
    XFlush(display);
    suspendedByExtension = false;
  }
  if (suspendedByTimeout) {
    SaverValues current;
    ReadValues(display, current);
    // Only when nobody switched the saver meanwhile.
    if (current.timeout == 0) WriteValues(display, valuesBeforeSuspend);
    suspendedByTimeout = false;
  }
}

}  // namespace zolt
