// The bar's panel on X11: a child window on our own X connection with a server-side pixmap
// as its background.
#pragma once

#include <QWindow>
#include <memory>

#include "bar/BarPanel.h"

namespace zolt {

// The window arguments are Qt's window ids: the calls do nothing (null) unless Qt's windows
// are X windows (QtIsOnX11).
//
// Null when there is no X connection. scale: device pixels per pixel of the bar window (Qt's
// scale factor); positions and sizes handed in are the window's, images are in device pixels.
std::unique_ptr<BarSurface> CreateX11BarSurface(WId parent, qreal scale);

// Whether the window manager lets a full-screen window span several monitors
// (_NET_WM_FULLSCREEN_MONITORS in _NET_SUPPORTED); false without an X connection.
bool WindowManagerSpansMonitors();
// Asks the window manager to make the full-screen window cover the monitors from the one
// named as top edge to those named as bottom, left and right edges (Xinerama indices).
void SpanFullScreenMonitors(WId window, int top, int bottom, int left, int right);
// Before the window is mapped: it is to stay out of task bars, task switchers that follow
// them, and pagers (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER added to its states, which Qt
// keeps when it maps the window).
void KeepOutOfTaskLists(WId window);

}  // namespace zolt
