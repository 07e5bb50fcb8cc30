/*
 * Paints the bar from a finished layout into one image, working in layout pixels while the image's
 * device pixel ratio does the scaling. RenderBar goes from back to front, so each step may cover
 * the one before: bevels, pattern, text, clock box, digits, label. It leaves the colon out;
 * DrawColon adds it in the same clock coordinates, and ColonRect with CopyPart lets a caller cut
 * out what lies beneath it.
 */
#include "bar/BarRenderer.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>
#include <algorithm>

#include "bar/PatternPaint.h"
#include "platform/colors.h"
#include "platform/sjis.h"
#include "widgets/BevelPanel.h"
#include "widgets/ColorsQt.h"
#include "widgets/FontSetup.h"

namespace zolt {
namespace {

// Shifted by one so that index 0 is a negative setting too: 0 becomes -1, 15 becomes -16.
QColor SystemQColor(int index) {
  return ColorFromSetting(-(index + 1));
}

}  // namespace

QFont ReturnLabelFont() {
  QFont font(InstalledFace(QStringLiteral("Small Fonts")));
  font.setPixelSize(9);
  return font;
}

// QPainter places text by its baseline, so the ascent is added: y = 8 with an ascent of 11 gives a
// baseline at 19.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

// The order matters: the shadow covers the highlight where they meet, and the text goes over both.
// The result reaches one pixel beyond the text on every side, and the painter is left with its pen
// in color.
void DrawEmbossed(QPainter& painter, int x, int y, const QString& text, const QColor& color) {
  painter.setPen(SystemQColor(kColorBtnHighlight));
  DrawTextAt(painter, x - 1, y - 1, text);
  DrawTextAt(painter, x - 1, y, text);
  DrawTextAt(painter, x, y - 1, text);
  painter.setPen(SystemQColor(kColorBtnShadow));
  DrawTextAt(painter, x + 1, y + 1, text);
  DrawTextAt(painter, x + 1, y, text);
  DrawTextAt(painter, x, y + 1, text);
  painter.setPen(color);
  DrawTextAt(painter, x, y, text);
}

QStringList WrapBarText(const QString& text, const QFont& font, int width) {
  if (QFontMetrics(font).horizontalAdvance(text) <= width) return {text};
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The line takes its characters only when its width is set, so its start and length are read
    // afterwards. A width of zero or less counts as one pixel.
    line.setLineWidth(std::max(width, 1));
    QString part = text.mid(line.textStart(), line.textLength());
    while (!part.isEmpty() && part.back().isSpace()) part.chop(1);  // where the line broke
    lines << part;
  }
  layout.endLayout();
  return lines;
}

QRect ClockSurface(const BarLayout& layout) {
  return layout.clockBox.adjusted(2, 2, -2, -2);
}

// QRect's right and bottom are the last pixels inside, hence the + 1 before scaling and the - 1
// after. At scale 1.5 the pixel columns 0 and 1 become 0 to 1 and 2 to 2: unequal widths, but no
// gap or overlap.
QRect DeviceRect(const QRect& rect, qreal scale) {
  const int left = qRound(rect.left() * scale);
  const int top = qRound(rect.top() * scale);
  return QRect(QPoint(left, top), QPoint(qRound((rect.right() + 1) * scale) - 1,
                                         qRound((rect.bottom() + 1) * scale) - 1));
}

QImage CopyPart(const QImage& image, const QRect& rect) {
  QImage part = image.copy(DeviceRect(rect, image.devicePixelRatio()));
  part.setDevicePixelRatio(image.devicePixelRatio());
  return part;
}

QImage RenderBar(const BarContent& p) {
  const BarLayout& l = p.layout;
  // At least one pixel each way, since a painter cannot work on an empty image.
  const QRect bar(0, 0, std::max(l.width, 1), std::max(l.height, 1));
  QImage image(DeviceRect(bar, p.scale).size(), QImage::Format_RGB32);
  image.setDevicePixelRatio(p.scale);
  image.fill(p.panelColor);
  QPainter painter(&image);
  const QPalette palette = QGuiApplication::palette();

  // The bar: outer bevel raised, then the inner bevel; the pattern fills what is left.
  QRect inside = DrawBevel(painter, bar, Bevel::Raised, kBarBevelWidth, palette);
  if (p.sunken) inside = DrawBevel(painter, inside, Bevel::Lowered, kBarBevelWidth, palette);
  if (p.pattern) PaintPattern(painter, inside, p.patternFile, p.drawMode, p.programDir);

  // The text on its surface, embossed at (8, 8) of it, line under line.
  painter.save();
  // Text that is too long or too low is cut here and cannot run over the bevels.
  painter.setClipRect(l.textArea.intersected(inside));
  painter.setFont(p.barFont);
  for (int i = 0; i < p.barLines.size(); ++i) {
    DrawEmbossed(painter, l.textArea.left() + 8, l.textArea.top() + 8 + i * l.lineSpacing,
                 p.barLines[i], p.barTextColor);
  }
  painter.restore();

  // The clock box, with the digits' surface on its inside.
  painter.fillRect(l.clockBox, p.clockColor);
  DrawBevel(painter, l.clockBox, Bevel::Lowered, 2, palette);
  if (p.digitsShown) {
    const QRect surface = ClockSurface(l);
    painter.save();
    // Set before the translation, because surface is in bar coordinates; clockLeft and minuteLeft
    // count from its top left corner.
    painter.setClipRect(surface);
    painter.translate(surface.topLeft());
    painter.setFont(p.clockFont);
    const std::string hours = p.clockText.substr(0, 2);
    // "12:34" gives "12" and "34", and the byte between them is skipped. The size is checked
    // because substr throws when it starts beyond the end.
    const std::string minutes = p.clockText.size() > 3 ? p.clockText.substr(3, 2) : "";
    // One pixel in from the edge, or the clip would cut off the highlight above the digits.
    DrawEmbossed(painter, l.clockLeft + 1, 1, QStringFromSjis(hours), p.digitColor);
    DrawEmbossed(painter, l.minuteLeft + 1, 1, QStringFromSjis(minutes), p.digitColor);
    painter.restore();
  }

  // The "RETURN  AT" label across the upper edge of the clock box.
  if (p.labelShown) {
    painter.fillRect(l.returnLabel, SystemQColor(kColorBtnFace));
    const QRect labelInside = DrawBevel(painter, l.returnLabel, Bevel::Lowered, 1, palette);
    painter.setFont(ReturnLabelFont());
    painter.setPen(Qt::black);
    painter.drawText(labelInside, Qt::AlignCenter, QString::fromStdString(ReturnAtLabel()));
  }
  return image;
}

// With a colon 5 pixels wide the rect runs from colonLeft - 1 to colonLeft + 7, while the second
// strike ends at colonLeft + 5. It is cut to the clock surface, so the colon never touches the
// bevel.
QRect ColonRect(const BarLayout& layout, const QFont& clockFont) {
  const QFontMetrics metrics(clockFont);
  const QRect surface = ClockSurface(layout);
  // Wide enough for the glyph drawn one pixel right and down, and for its overhang.
  const QRect colon(surface.left() + layout.colonLeft - 1, surface.top(),
                    metrics.horizontalAdvance(QLatin1Char(':')) + 4, metrics.height() + 2);
  return colon.intersected(surface);
}

void DrawColon(QPainter& painter, const BarLayout& layout, const QFont& clockFont,
               const QColor& color) {
  const QRect surface = ClockSurface(layout);
  painter.save();
  // Nothing is drawn outside ColonRect, so a piece of that size holds the whole colon. A caller
  // painting on such a piece first moves the painter back by the rect's top left.
  painter.setClipRect(ColonRect(layout, clockFont));
  painter.translate(surface.topLeft());
  painter.setFont(clockFont);
  painter.setPen(color);
  const QString colon = QStringLiteral(":  ");
  DrawTextAt(painter, layout.colonLeft, 0, colon);
  DrawTextAt(painter, layout.colonLeft, 1, colon);
  DrawTextAt(painter, layout.colonLeft + 1, 0, colon);
  DrawTextAt(painter, layout.colonLeft + 1, 1, colon);
  painter.restore();
}

}  // namespace zolt
