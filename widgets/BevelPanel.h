// The bevel painter, and a panel with an outer and an inner bevel, a background colour and an
// optional centred caption (plain text): the frames of the main window and of the bar preview.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

class QPainter;

namespace zolt {

enum class Bevel { None, Raised, Lowered };

// A bevel of the given width along the inside of rect, in the palette's light (button
// highlight) and dark (button shadow) colours; returns the rect inside it.
QRect DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, int width,
                const QPalette& palette);

class BevelPanel : public QWidget {
  Q_OBJECT
 public:
  explicit BevelPanel(QWidget* parent = nullptr);

  void SetColor(const QColor& color);
  QColor Color() const { return color_; }
  void SetTextColor(const QColor& color);
  void SetOuterBevel(Bevel bevel);
  void SetInnerBevel(Bevel bevel);
  Bevel InnerBevel() const { return inner_; }
  void SetBevelWidth(int width);
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }

  // The area inside both bevels.
  QRect InnerRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  QColor textColor_ = Qt::black;
  Bevel outer_ = Bevel::Raised;
  Bevel inner_ = Bevel::None;
  int bevelWidth_ = 1;
  QString caption_;
};

}  // namespace zolt
