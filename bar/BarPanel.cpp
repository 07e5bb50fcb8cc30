#include "bar/BarPanel.h"

#include <QExposeEvent>
#include <QPainter>
#include <QResizeEvent>

namespace zolt {

BarPanel::BarPanel(QWindow* parent, Painter painter, Exposed exposed)
    : QWindow(parent), store_(this), painter_(std::move(painter)), exposed_(std::move(exposed)) {
  // Input goes to the bar window underneath (keys, clicks and pointer moves interrupt it).
  setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
  setSurfaceType(QSurface::RasterSurface);
}

void BarPanel::Repaint(const QRect& rect) {
  if (!isExposed()) return;
  const QRect area = rect.intersected(QRect(QPoint(0, 0), size()));
  if (area.isEmpty()) return;
  if (store_.size() != size()) store_.resize(size());
  store_.beginPaint(area);
  {
    QPainter painter(store_.paintDevice());
    painter.setClipRect(area);
    painter_(painter, area);
  }
  store_.endPaint();
  store_.flush(area);
}

void BarPanel::exposeEvent(QExposeEvent*) {
  if (!isExposed()) return;
  RepaintAll();
  if (exposed_) exposed_();
}

void BarPanel::resizeEvent(QResizeEvent* event) {
  store_.resize(event->size());
}

}  // namespace zolt
