// A stored window place brought onto the screens of the desktop as it is now.
#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>

namespace zolt {

// PlaceOnScreens on the available areas of the desktop's screens: (left, top) itself when the
// title bar of a frame of frameSize shows there on a screen, else the nearest place that shows.
QPoint PlaceOnDesktop(int64_t left, int64_t top, QSize frameSize);
// The height of the tallest screen's available area; 0 without a screen.
int TallestScreenHeight();

}  // namespace zolt
