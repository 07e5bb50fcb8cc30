// The display count of the old platform: below zero the pointer is blank over our windows
// (one application-wide override cursor while the count is negative).
#include "platform/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zolt {
namespace {

int displayCount = 0;
bool blankCursorSet = false;

}  // namespace

int ShowCursor(bool show) {
  displayCount += show ? 1 : -1;
  const bool blank = displayCount < 0;
  if (blank != blankCursorSet && qGuiApp) {
    if (blank) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
    blankCursorSet = blank;
  }
  return displayCount;
}

int CursorDisplayCount() {
  return displayCount;
}

QPoint GetCursorPos() {
  return QCursor::pos();
}

void SetCursorPos(int x, int y) {
  QCursor::setPos(x, y);
}

}  // namespace zolt
