// Acting on a window from the event loop once it is up, for tests that open modal dialogs.
// A window that never comes up fails the test after a few seconds instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zolt::test {

// Polls ready() every 5 ms and runs action once it holds; after 1000 polls it gives up: the
// test fails with failure and giveUp runs (if given).
inline void WhenReady(std::function<bool()> ready, std::function<void()> action,
                      const char* failure, std::function<void()> giveUp = {}) {
  auto* timer = new QTimer;
  auto polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    const bool up = ready();
    if (up || ++*polls > 1000) {
      timer->stop();
      timer->deleteLater();
      if (up) {
        action();
      } else {
        ADD_FAILURE() << failure;
        if (giveUp) giveUp();
      }
    }
  });
  timer->start(5);
}

// Runs action once widget is shown.
inline void WhenShown(QWidget* widget, std::function<void()> action) {
  WhenReady([widget] { return widget->isVisible(); }, std::move(action),
            "the window did not come up");
}

// Runs action once dialog is up and active; a dialog that never gets there is rejected.
inline void WhenActive(QDialog* dialog, std::function<void()> action) {
  WhenReady([dialog] { return dialog->isVisible() && dialog->isActiveWindow(); }, std::move(action),
            "the dialog did not come up", [dialog] { dialog->reject(); });
}

}  // namespace zolt::test
