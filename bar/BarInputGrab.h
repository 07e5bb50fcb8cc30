// While a password guards the bar, the keyboard and the pointer are held for the program as
// screen lockers hold them on X11 (active grabs on the bar window): the window manager's keys
// (Alt+Tab, its own bindings) and clicks reach nothing under the bar, while the program's own
// windows get their input as usual (the password prompt over the bar its keys, and through Qt
// its input method). The pointer is let go while the prompt is open, so the input method's
// candidate window can be clicked. A grab another client holds is asked for again until it is
// free. On a Wayland desktop through XWayland the compositor decides what an X grab holds:
// the bar tells it, once mapped, that it may grab the keyboard, and takes the grab again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace zolt {

class BarInputGrab : public QObject {
  Q_OBJECT
 public:
  explicit BarInputGrab(QObject* parent = nullptr);
  ~BarInputGrab() override;

  // Holds the keyboard and pointer for the bar window until Stop.
  void Start(QWindow* bar);
  void Stop();

 private:
  void Renew();

  QPointer<QWindow> bar_;
  bool keyboardHeld_ = false;
  bool pointerHeld_ = false;
  bool compositorAsked_ = false;  // XWayland: the compositor was told the bar may grab
  bool regrabDue_ = false;        // the keyboard grab is taken again after that message
  QTimer retryTimer_;
};

}  // namespace zolt
