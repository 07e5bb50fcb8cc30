// Drawing of the bar: panels with bevels, embossed text, the clock digits and the colon.
// The bar window draws its whole content into one image when something changes; a tick
// draws at most the colon over that image.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <string>

#include "bar/bar_text.h"
#include "core/settings.h"

namespace zolt {

// "Small Fonts", 9 pixels high: the label over the clock box.
QFont ReturnLabelFont();

// Text with its cell's top left at (x, y), as the old platform's text output places it.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text);
// Embossed: button highlight up and left, button shadow down and right, then the text.
void DrawEmbossed(QPainter& painter, int x, int y, const QString& text, const QColor& color);

// The text in lines of at most width pixels in font, broken where Japanese and Western text
// may break (anywhere within a word longer than a line); one line when it fits.
QStringList WrapBarText(const QString& text, const QFont& font, int width);

struct BarContent {
  BarLayout layout;
  QColor panelColor;
  bool sunken = false;  // inner bevel of the bar
  bool pattern = false;
  std::string patternFile;
  int16_t drawMode = 0;
  std::string programDir;
  QFont barFont;
  QColor barTextColor;
  QStringList barLines;  // the text, line by line (WrapBarText)
  QColor clockColor;     // the clock box
  QFont clockFont;
  QColor digitColor;
  std::string clockText;    // Shift-JIS, five bytes "hh:mm"
  bool digitsShown = true;  // the clock digits
  bool labelShown = false;  // the "RETURN  AT" label
  qreal scale = 1;          // device pixels per pixel of the layout
};

// A rect of the layout in device pixels at scale (edges rounded, so that neighbours meet).
QRect DeviceRect(const QRect& rect, qreal scale);
// The part rect (in layout pixels) of an image drawn at its device pixel ratio.
QImage CopyPart(const QImage& image, const QRect& rect);

// The bar's outer bevel width.
inline constexpr int kBarBevelWidth = 3;
// The surface of the clock digits (inside the clock box's bevel), in bar coordinates.
QRect ClockSurface(const BarLayout& layout);
// The bar without the colon, in device pixels at the content's scale.
QImage RenderBar(const BarContent& picture);
// The colon of the clock in colour at ColonLeft, drawn four times one pixel apart; the
// rect it may touch, in bar coordinates.
QRect ColonRect(const BarLayout& layout, const QFont& clockFont);
void DrawColon(QPainter& painter, const BarLayout& layout, const QFont& clockFont,
               const QColor& color);

}  // namespace zolt
