/*
 * Paints a progress bar from 0 to 100 as one flat fill in place of the style's own drawing; it
 * starts full.
 */
#include "main/IdleGauge.h"

#include <QPainter>

namespace zolt {

IdleGauge::IdleGauge(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(100);
  setTextVisible(false);
}

void IdleGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const int span = maximum() - minimum();
  // An empty range would divide by zero below; only the background is drawn then.
  if (span <= 0) return;
  // At width 400, value 25 fills 400 * 25 / 100 = 100 pixels; the product is taken in 64 bits.
  const int filled = int(qint64(width()) * (value() - minimum()) / span);
  painter.fillRect(QRect(0, 0, filled, height()), QColor(0, 0, 128));
}

}  // namespace zolt
