/*
 * Draws a panel in layers: background fill, outer bevel, inner bevel in the rect the outer one
 * leaves, then the caption. Each setter stores its value and calls update(), so several changes in
 * a row can share one repaint.
 */
#include "widgets/BevelPanel.h"

#include <QPainter>

namespace zolt {

QRect DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, int width,
                const QPalette& palette) {
  if (bevel == Bevel::None || width <= 0) return rect;
  const QColor light = palette.color(QPalette::Active, QPalette::Light);
  const QColor dark = palette.color(QPalette::Active, QPalette::Dark);
  const QColor topLeft = bevel == Bevel::Raised ? light : dark;
  const QColor bottomRight = bevel == Bevel::Raised ? dark : light;
  QRect r = rect;
  // Each pass draws a one-pixel ring and shrinks r by it: width 2 on a 10x10 rect leaves 6x6. A
  // 3x3 rect stops at 1x1 after one ring.
  for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // Starting one pixel in leaves the bottom-left corner to the topLeft colour.
    painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

// The fill colour is read from the palette once, here; the bevels read it at every paint.
BevelPanel::BevelPanel(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::Button)) {}

void BevelPanel::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void BevelPanel::SetTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

void BevelPanel::SetOuterBevel(Bevel bevel) {
  outer_ = bevel;
  update();
}

void BevelPanel::SetInnerBevel(Bevel bevel) {
  inner_ = bevel;
  update();
}

void BevelPanel::SetBevelWidth(int width) {
  bevelWidth_ = width;
  update();
}

void BevelPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

// With both bevels on and a width of 2 the inset is 4, so 100x50 gives 92x42.
QRect BevelPanel::InnerRect() const {
  int inset = 0;
  if (outer_ != Bevel::None) inset += bevelWidth_;
  if (inner_ != Bevel::None) inset += bevelWidth_;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  const QRect inside = DrawBevel(painter, rect(), outer_, bevelWidth_, palette());
  DrawBevel(painter, inside, inner_, bevelWidth_, palette());
  if (!caption_.isEmpty()) {
    painter.setPen(textColor_);
    painter.setFont(font());
    // Centred in the whole panel, so changing a bevel does not shift the caption.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
}

}  // namespace zolt
