// Texts a window cuts or crowds, judged by each control's own room against its text's size:
// a label's contents, the part of a check box or radio button beside its indicator, and the
// inside of a push button's frame must hold the text (a push button's with kMinGap on either
// side, or the text touches its edges), and a text that runs to within kMinGap of the next
// control on its line is crowded. Compared in the window's own pixels, so a run at
// QT_SCALE_FACTOR=2 judges the same layout with the fonts of that scale.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace zolt::test {

inline constexpr int kMinGap = 6;
// A line's leading may lie outside its room by a pixel at the top and the bottom.
inline constexpr int kLeading = 2;

struct TextRoom {
  const QWidget* widget;
  QString text;
  QRect room;   // where the text may go, in the widget
  QSize needs;  // the text's own size
  int margin;   // room to keep on either side
};

inline std::optional<TextRoom> RoomOf(const QWidget* widget) {
  const int flags = Qt::TextShowMnemonic;
  auto sizeOf = [&](const QString& text) {
    return widget->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), flags, text).size();
  };
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) return {};
    const int margin = label->margin();
    return TextRoom{widget, label->text(),
                    label->contentsRect().adjusted(margin, margin, -margin, -margin),
                    sizeOf(label->text()), 0};
  }
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  if (!button || button->text().isEmpty() || widget->inherits("QToolButton")) return {};
  QStyleOptionButton option;
  option.initFrom(widget);
  option.text = button->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  int margin = kMinGap;
  if (qobject_cast<const QRadioButton*>(widget)) {
    contents = QStyle::SE_RadioButtonContents;
    margin = 0;
  } else if (qobject_cast<const QCheckBox*>(widget)) {
    contents = QStyle::SE_CheckBoxContents;
    margin = 0;
  } else if (!qobject_cast<const QPushButton*>(widget)) {
    return {};
  }
  return TextRoom{widget, button->text(),
                  widget->style()->subElementRect(contents, &option, widget),
                  sizeOf(button->text()), margin};
}

inline std::string NameOf(const TextRoom& room) {
  return room.widget->objectName().toStdString() + " \"" + room.text.toStdString() + "\"";
}

// One line for every cut or crowded text under root.
inline std::vector<std::string> CutOrCrowdedTexts(const QWidget& root) {
  std::vector<std::string> faults;
  std::vector<TextRoom> rooms;
  for (const QWidget* widget : root.findChildren<QWidget*>()) {
    if (std::optional<TextRoom> room = RoomOf(widget)) rooms.push_back(*room);
  }
  for (const TextRoom& room : rooms) {
    const QWidget* widget = room.widget;
    if (room.room.width() < room.needs.width() + 2 * room.margin ||
        room.room.height() < room.needs.height() - kLeading) {
      faults.push_back(NameOf(room) + ": room " + std::to_string(room.room.width()) + "x" +
                       std::to_string(room.room.height()) + ", text " +
                       std::to_string(room.needs.width()) + "x" +
                       std::to_string(room.needs.height()));
    }
    const int textEnd = widget->x() + room.room.left() + room.needs.width();
    for (const TextRoom& other : rooms) {
      const QWidget* next = other.widget;
      if (next == widget || next->parentWidget() != widget->parentWidget()) continue;
      const bool sameLine =
          next->y() < widget->geometry().bottom() && widget->y() < next->geometry().bottom();
      if (sameLine && next->x() > widget->x() && next->x() < textEnd + kMinGap) {
        faults.push_back(NameOf(room) + " ends " + std::to_string(next->x() - textEnd) +
                         " px before " + NameOf(other));
      }
    }
  }
  return faults;
}

}  // namespace zolt::test
