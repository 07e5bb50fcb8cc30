/*
 * Checks that a window is placed so that the middle of its inner area, window frame left out,
 * falls on the middle of the primary screen.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "widgets/CentreOnScreen.h"

namespace zolt {
namespace {

TEST(CentreOnScreen, InnerAreaCentredOnThePrimaryScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // An even size, an odd one and one larger than the screen.
  for (const QSize size : {QSize(300, 200), QSize(301, 199), screen.size() + QSize(40, 20)}) {
    QWidget window;
    window.resize(size);
    CentreOnScreen(window);
    EXPECT_EQ(window.geometry().center(), screen.center()) << size.width();
  }
}

}  // namespace
}  // namespace zolt
