/*
 * Fits window places to the available areas of the screens, which leave out space reserved by
 * panels. Stored places go through PlaceOnScreens, while a window already shown is shifted by its
 * frame.
 */
#include "widgets/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/window_place.h"

namespace zolt {

QPoint PlaceOnDesktop(int64_t left, int64_t top, QSize frameSize) {
  std::vector<ScreenArea> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect r = screen->availableGeometry();
    areas.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  const WindowPlace place = PlaceOnScreens(left, top, frameSize.width(), frameSize.height(), areas);
  return {place.left, place.top};
}

void KeepInsideScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  // Right and bottom first, so that the top left wins when the window is larger than the area.
  QPoint shift(std::min(0, area.right() - frame.right()),
               std::min(0, area.bottom() - frame.bottom()));
  // With an area of 0 to 999 and a frame from 200 to 1299, the right edge asks for -300, but the
  // left allows only -200: the frame starts at 0 and overhangs on the right.
  shift.rx() = std::max(shift.x(), area.left() - frame.left());
  shift.ry() = std::max(shift.y(), area.top() - frame.top());
  if (!shift.isNull()) window.move(window.pos() + shift);
}

int TallestScreenHeight() {
  int tallest = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    tallest = std::max(tallest, screen->availableGeometry().height());
  }
  return tallest;
}

}  // namespace zolt
