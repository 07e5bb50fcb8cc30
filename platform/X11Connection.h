// The program's own X connection, for the desktop queries that Qt does not offer (screen
// saver, active window), opened on first use from $DISPLAY (null without an X server); and
// requests whose errors are ignored.
#pragma once

#include <functional>

typedef struct _XDisplay Display;

namespace zolt {

Display* SharedXDisplay();

// True when Qt runs on the X server (the xcb platform): its windows are X windows and its
// clipboard is the X selections.
bool QtIsOnX11();
// The display for requests about Qt's windows: null unless QtIsOnX11(), for the ids of another
// platform's windows (offscreen, wayland) mean nothing to the X server.
Display* QtWindowsDisplay();

// Runs requests with X errors on display ignored, for windows that may be gone already (the
// default handler would end the process). Errors of earlier requests are not swallowed: the
// connection is synchronised before and after.
void WithXErrorsIgnored(Display* display, const std::function<void()>& requests);

}  // namespace zolt
