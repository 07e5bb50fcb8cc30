#include "widgets/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zolt {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // By the inner geometry: the frame is not known at the first showing, and a frame centred
  // then and the inner area the next time would place the window differently each time.
  QRect inner = window.geometry();
  inner.moveCenter(screen->geometry().center());
  window.setGeometry(inner);
}

}  // namespace zolt
