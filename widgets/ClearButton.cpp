/*
 * Adds a trailing action to a line edit and ties its visibility to the text. Clicking it empties
 * the edit, and the resulting textChanged hides the action again.
 */
#include "widgets/ClearButton.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "widgets/UiText.h"

namespace zolt {
namespace {

// A white cross on a grey disc, in the sizes a line edit's action button asks for.
QIcon ClearGlyph() {
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing below is in units of a 16-pixel square; at size 32 the 12-unit disc is 24 pixels
    // wide.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    // The painter must release the pixmap before the icon takes it.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

void AddClearButton(QLineEdit& edit) {
  QAction* clear = edit.addAction(ClearGlyph(), QLineEdit::TrailingPosition);
  clear->setObjectName(QStringLiteral("clearAction"));
  clear->setToolTip(UiText("消去"));
  // textChanged reports only later changes, so the starting state is set here.
  clear->setVisible(!edit.text().isEmpty());
  QObject::connect(clear, &QAction::triggered, &edit, [&edit] {
    edit.clear();
    edit.setFocus();
  });
  QObject::connect(&edit, &QLineEdit::textChanged, clear,
                   [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
}

}  // namespace zolt
