/*
 * Picks the surface that carries the travelling bar and implements the one made of a plain QWindow
 * with a backing store. That window keeps the whole picture in image_: a new image replaces it, a
 * piece is painted into it, and Repaint then brings the changed part to the screen.
 */
#include "bar/BarPanel.h"

#include <QExposeEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

#include "bar/BarSurfaceX11.h"

namespace zolt {

std::unique_ptr<BarSurface> CreateBarSurface(QWidget* window) {
  if (auto surface = CreateX11BarSurface(window->winId(), window->devicePixelRatioF())) {
    return surface;
  }
  return std::make_unique<BarPanel>(window->windowHandle());
}

BarPanel::BarPanel(QWindow* parent) : QWindow(parent), store_(this) {
  // Input goes to the bar window underneath (keys, clicks and pointer moves interrupt it).
  setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
  setSurfaceType(QSurface::RasterSurface);
}

void BarPanel::ShowImage(const QImage& image) {
  image_ = image;
  Repaint(QRect(QPoint(0, 0), size()));
}

void BarPanel::ShowPiece(quint64, const QImage& piece, const QPoint& at) {
  {
    // Painting detaches image_ from the caller's image, whose pixels it may still share.
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, piece);
  }
  Repaint(QRect(at, piece.size()));
}

void BarPanel::Repaint(const QRect& rect) {
  // A change made while hidden stays in image_, and exposeEvent paints it later.
  if (!isExposed()) return;
  const QRect area = rect.intersected(QRect(QPoint(0, 0), size()));
  if (area.isEmpty()) return;
  if (store_.size() != size()) store_.resize(size());
  store_.beginPaint(area);
  {
    QPainter painter(store_.paintDevice());
    painter.drawImage(area.topLeft(), image_, area);
  }
  store_.endPaint();
  store_.flush(area);
}

void BarPanel::exposeEvent(QExposeEvent*) {
  Repaint(QRect(QPoint(0, 0), size()));
}

void BarPanel::resizeEvent(QResizeEvent* event) {
  store_.resize(event->size());
}

}  // namespace zolt
