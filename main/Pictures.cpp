/*
 * Draws the logo and the tool button glyphs with QPainter at run time instead of loading image
 * files. Each picture starts on a transparent pixmap; the logo is laid out in a 32-unit square and
 * scaled, while the glyphs pass their drawing function to one shared helper. QPixmap needs the Qt
 * GUI application object to exist first.
 */
#include "main/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace zolt {
namespace {

constexpr int kGlyphSize = 20;

QPixmap Blank(int size) {
  QPixmap pixmap(size, size);
  // A new QPixmap has undefined pixels, so the unpainted parts would show garbage without this.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// Glyphs are drawn in a 20 x 20 box; the disabled look comes from QIcon.
template <typename Draw>
QIcon Glyph(Draw draw) {
  QPixmap pixmap = Blank(kGlyphSize);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  // Ending the painter first lets the icon take a finished pixmap that nothing still draws on.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

QPixmap LogoPixmap(int size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Floating-point division matters here: size 16 gives 0.5 and 48 gives 1.5. Pen widths scale
  // too, so the 2-unit outline is 1 pixel wide at size 16.
  p.scale(size / 32.0, size / 32.0);
  // Face.
  p.setPen(QPen(QColor(0, 0, 128), 2));
  p.setBrush(QColor(255, 255, 224));
  p.drawEllipse(QRectF(2, 2, 24, 24));
  // Hands at a quarter past: the return time.
  p.setPen(QPen(QColor(0, 0, 128), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 14), QPointF(14, 7));
  p.drawLine(QPointF(14, 14), QPointF(20, 14));
  // Arrow leaving to the lower right.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 40, 120));
  QPainterPath arrow;
  arrow.moveTo(18, 22);
  arrow.lineTo(25, 22);
  arrow.lineTo(25, 19);
  arrow.lineTo(31, 25);
  arrow.lineTo(25, 31);
  arrow.lineTo(25, 28);
  arrow.lineTo(18, 28);
  arrow.closeSubpath();
  p.drawPath(arrow);
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(LogoPixmap(size));
  return icon;
}

QIcon MemoGlyph() {
  return Glyph([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 200));
    QPolygonF sheet(
        {QPointF(4, 2), QPointF(13, 2), QPointF(17, 6), QPointF(17, 18), QPointF(4, 18)});
    p.drawPolygon(sheet);
    p.drawLine(QPointF(13, 2), QPointF(13, 6));
    p.drawLine(QPointF(13, 6), QPointF(17, 6));
    p.setPen(QPen(QColor(0, 0, 160), 1));
    // The added half puts a 1-pixel line on a single row: y = 8 covers 8 to 9. Without it,
    // antialiasing would spread the line over two rows.
    for (int y : {8, 11, 14}) p.drawLine(QPointF(6.5, y + 0.5), QPointF(14.5, y + 0.5));
  });
}

QIcon SetupGlyph() {
  return Glyph([](QPainter& p) {
    p.setPen(QPen(QColor(64, 64, 64), 2));
    for (int x : {5, 10, 15}) p.drawLine(QPointF(x, 3), QPointF(x, 17));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(2.5, 11.5, 5, 3));
    p.drawRect(QRectF(7.5, 5.5, 5, 3));
    p.drawRect(QRectF(12.5, 9.5, 5, 3));
  });
}

QIcon LanGlyph() {
  return Glyph([](QPainter& p) {
    p.setPen(QPen(QColor(0, 100, 0), 1.5));
    p.drawLine(QPointF(10, 6), QPointF(4, 14));
    p.drawLine(QPointF(10, 6), QPointF(16, 14));
    p.drawLine(QPointF(4, 14), QPointF(16, 14));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(80, 160, 255));
    // The boxes are drawn after the links to cover their ends: the top box spans y 2.5 to 7.5 and
    // hides the joint at y = 6.
    for (QPointF c : {QPointF(10, 5), QPointF(4, 15), QPointF(16, 15)}) {
      p.drawRect(QRectF(c.x() - 3, c.y() - 2.5, 6, 5));
    }
  });
}

QIcon AgdGlyph() {
  return Glyph([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 3.5, 15, 13));
    p.setPen(QPen(QColor(0, 0, 160), 1));
    p.drawLine(QPointF(8.5, 4), QPointF(8.5, 16));
    for (int y : {7, 10, 13}) p.drawLine(QPointF(3, y + 0.5), QPointF(17, y + 0.5));
    p.setBrush(QColor(0, 160, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 8, 3, 2));
  });
}

QIcon HelpGlyph() {
  return Glyph([](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 230, 0));
    p.drawEllipse(QRectF(2, 2, 16, 16));
    // The question mark as strokes: no font needs to be loaded for a glyph.
    p.setPen(QPen(QColor(0, 0, 128), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(7.2, 7.6);
    hook.cubicTo(7.2, 4.2, 12.8, 4.2, 12.8, 7.6);
    hook.cubicTo(12.8, 9.8, 10, 9.8, 10, 12.2);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // The dot is centred under the end of the hook: 8.8 plus half of 2.4 is x = 10.
    p.drawEllipse(QRectF(8.8, 13.8, 2.4, 2.4));
  });
}

}  // namespace zolt
