// The application object: an error that leaves any event handler is caught here and shown
// in the standard error box; the program goes on.
#pragma once

#include <QApplication>

namespace zolt {

class ZoltApplication : public QApplication {
  Q_OBJECT
 public:
  ZoltApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zolt
