// Entry of the desktop tests: a QApplication on the real X server named by $DISPLAY, and a
// session bus of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "support/private_session_bus.h"
#include "widgets/FontSetup.h"

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "desktop tests need an X server: set DISPLAY\n");
    return 1;
  }
  // The desktop's services are the stand-ins, never those of the desktop the tests run on.
  zolt::test::PrivateSessionBus bus;
  if (!bus.Start()) return 1;
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  zolt::RegisterFontSubstitutions();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
