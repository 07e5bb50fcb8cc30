// The mouse pointer: position on the X screen and the display count of the old platform.
#pragma once

#include <QPoint>

namespace zolt {

// Adds 1 (show) or -1 (hide) to the program's display count and returns the new count.
// While the count is below zero the pointer is blank over the program's windows.
int ShowCursor(bool show);
// The display count as it stands (tests).
int CursorDisplayCount();

QPoint GetCursorPos();
// Warps the pointer (screen coordinates).
void SetCursorPos(int x, int y);

}  // namespace zolt
