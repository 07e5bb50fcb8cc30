#include "main/ZoltApplication.h"

#include <exception>

#include "widgets/MessageBoxQt.h"

namespace zolt {

ZoltApplication::ZoltApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZoltApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(error);
  }
  // Reached only after a caught exception; other exception types pass through.
  return false;
}

}  // namespace zolt
