/*
 * Paints a plain panel with up to two nested bevels and a centred caption. The setters only store
 * a value and call update(), so several changes in a row can end in one painting. paintEvent draws
 * from the outside in, and InnerRect works out the space left from the same bevel settings.
 */
#include "platform/BevelPanel.h"

#include <QPainter>

namespace zolt {
namespace {

// Shrinks the caller's rect by one pixel a side per ring, so a second call draws inside the first:
// width 2 turns 100x50 into 96x46. Bevel::None leaves it as it is.
void DrawBevel(QPainter& painter, QRect& rect, Bevel bevel, int width, const QPalette& palette) {
  if (bevel == Bevel::None) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor topLeft = bevel == Bevel::Raised ? light : dark;
  const QColor bottomRight = bevel == Bevel::Raised ? dark : light;
  for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn second, so the top right and bottom left corner pixels take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    rect.adjust(1, 1, -1, -1);
  }
}

}  // namespace

// The background is read from the palette once, here; the bevel colours are read at each painting.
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

QRect BevelPanel::InnerRect() const {
  int inset = 0;
  // Two bevels of width 2 give an inset of 4 on each side.
  if (outer_ != Bevel::None) inset += bevelWidth_;
  if (inner_ != Bevel::None) inset += bevelWidth_;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  QRect frame = rect();
  DrawBevel(painter, frame, outer_, bevelWidth_, palette());
  DrawBevel(painter, frame, inner_, bevelWidth_, palette());
  if (!caption_.isEmpty()) {
    painter.setPen(textColor_);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
}

}  // namespace zolt
