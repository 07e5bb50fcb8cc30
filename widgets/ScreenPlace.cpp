#include "widgets/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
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

int TallestScreenHeight() {
  int tallest = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    tallest = std::max(tallest, screen->availableGeometry().height());
  }
  return tallest;
}

}  // namespace zolt
