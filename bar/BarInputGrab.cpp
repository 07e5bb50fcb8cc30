#include "bar/BarInputGrab.h"

#include <QGuiApplication>

#include "platform/InputGrab.h"
#include "platform/X11Connection.h"

namespace zolt {
namespace {

// How often a grab that another client holds (a menu, a drag) is asked for again.
constexpr int kRetryMs = 250;

}  // namespace

BarInputGrab::BarInputGrab(QObject* parent) : QObject(parent) {
  retryTimer_.setInterval(kRetryMs);
  connect(&retryTimer_, &QTimer::timeout, this, &BarInputGrab::Renew);
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &BarInputGrab::Renew);
}

BarInputGrab::~BarInputGrab() {
  Stop();
}

void BarInputGrab::Start(QWindow* bar) {
  if (!bar || !QtIsOnX11()) return;
  bar_ = bar;
  Renew();
  retryTimer_.start();
}

void BarInputGrab::Stop() {
  retryTimer_.stop();
  if (keyboardHeld_) UngrabKeyboard();
  if (pointerHeld_) UngrabPointer();
  keyboardHeld_ = pointerHeld_ = compositorAsked_ = regrabDue_ = false;
  bar_ = nullptr;
}

void BarInputGrab::Renew() {
  if (!bar_ || !bar_->isVisible()) return;
  if (regrabDue_) {  // a tick after the message: the compositor has weighed it by now
    regrabDue_ = false;
    if (keyboardHeld_) UngrabKeyboard();
    keyboardHeld_ = false;
  }
  if (!keyboardHeld_) keyboardHeld_ = GrabKeyboard(bar_->winId());
  // The compositor knows the window once it is mapped.
  if (!compositorAsked_ && bar_->isExposed()) {
    compositorAsked_ = true;
    regrabDue_ = OfferKeyboardGrabToCompositor(bar_->winId());
  }
  // A desktop that keeps a key for itself (Plasma's Meta on XWayland) gives the keyboard to a
  // window of its own: the bar asks for it back at once.
  if (!QGuiApplication::focusWindow()) bar_->requestActivate();
  // A window of the program over the bar (the password prompt) lets the pointer go.
  const QWindow* modal = QGuiApplication::modalWindow();
  const bool overBar = modal && modal != bar_ && modal->isVisible();
  if (overBar && pointerHeld_) {
    UngrabPointer();
    pointerHeld_ = false;
  } else if (!overBar && !pointerHeld_) {
    pointerHeld_ = GrabPointer(bar_->winId());
  }
}

}  // namespace zolt
