// A stored window place brought onto the screens of the desktop as it is now.
#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>

class QWidget;

namespace zolt {

// PlaceOnScreens on the available areas of the desktop's screens: (left, top) itself when the
// title bar of a frame of frameSize shows there on a screen, else the nearest place that shows.
QPoint PlaceOnDesktop(int64_t left, int64_t top, QSize frameSize);
// Moves a shown window that has grown just far enough to lie, frame and all, inside the
// available area of its screen (a window larger than that area keeps its top left inside).
void KeepInsideScreen(QWidget& window);
// The height of the tallest screen's available area; 0 without a screen.
int TallestScreenHeight();

}  // namespace zolt
