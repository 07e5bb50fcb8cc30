// Typing into a widget as a user does: ASCII as key clicks, other text committed by the input
// method (as Japanese arrives on a desktop), Enter as the key.
#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

namespace zolt::test {

inline void TypeInto(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    if (c == u'\n') {
      QTest::keyClick(widget, Qt::Key_Return);
    } else if (c.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(c));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QCoreApplication::sendEvent(widget, &commit);
    }
  }
}

}  // namespace zolt::test
