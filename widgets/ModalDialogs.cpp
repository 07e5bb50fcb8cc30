#include "widgets/ModalDialogs.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace zolt {
namespace {

constexpr const char* kFirstPlace = "zoltFirstPlace";
// Where the dialog was when the window manager minimised it: the user may have moved it.
constexpr const char* kPlaceWhenMinimised = "zoltPlaceWhenMinimised";

bool IsDialog(const QWidget* widget) {
  return widget->isWindow() && widget->windowType() == Qt::Dialog;
}

// A window blocked by the modal window: neither that window nor one transient for it.
bool BlockedBy(const QWindow* window, const QWindow* modal) {
  for (const QWindow* w = window; w; w = w->transientParent())
    if (w == modal) return false;
  return true;
}

// Restored, in front, active.
void BringBack(QWidget* dialog) {
  if (!dialog->isVisible()) return;
  if (dialog->isMinimized()) dialog->showNormal();
  dialog->raise();
  dialog->activateWindow();
}

void BringBackModal() {
  if (QWidget* modal = QApplication::activeModalWidget()) BringBack(modal);
}

class DialogRules : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit DialogRules(QWidget& fallbackOpener) : QObject(qApp), fallbackOpener_(&fallbackOpener) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!IsDialog(widget)) return false;
    // Shown and hidden by the program, not restored or minimised by the window manager.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      MakeTransient(widget);
      PlaceAsFirstOpened(widget);
    } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
      if (!widget->property(kFirstPlace).isValid())
        widget->setProperty(kFirstPlace, widget->geometry());
      widget->setProperty(kPlaceWhenMinimised, QVariant());
    } else if (event->type() == QEvent::Hide) {
      widget->setProperty(kPlaceWhenMinimised, widget->geometry());
    } else if (event->type() == QEvent::Show) {
      KeepPlaceWhenRestored(widget);
    } else if (event->type() == QEvent::WindowStateChange && widget->isModal() &&
               widget->isMinimized() && !(widget->windowFlags() & Qt::WindowMinimizeButtonHint)) {
      // A window manager that offers minimise on a dialog without that button (openbox):
      // minimised, the modal dialog would take its opener with it and leave nothing on the
      // screen. It stays up, as it did on the old platform.
      QTimer::singleShot(0, widget, [widget] { BringBack(widget); });
    }
    return false;
  }

  // A click or the focus on a window that the modal dialog blocks: the dialog comes back.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t target = 0;
    switch (event->response_type & 0x7F) {
      case XCB_BUTTON_PRESS:
        target = reinterpret_cast<const xcb_button_press_event_t*>(event)->event;
        break;
      case XCB_FOCUS_IN: {
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (focus->mode == XCB_NOTIFY_MODE_NORMAL) target = focus->event;
        break;
      }
      default:
        return false;
    }
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !target) return false;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->handle() && window->winId() == target && BlockedBy(window, modal)) {
        QTimer::singleShot(0, this, &BringBackModal);
        break;
      }
    }
    return false;
  }

 private:
  void MakeTransient(QWidget* dialog) {
    QWindow* handle = dialog->windowHandle();
    if (!handle || handle->transientParent()) return;
    // The window that opens it: the modal dialog under it, else the active window.
    // A minimised or hidden window is no owner: its transients would be hidden with it.
    auto owns = [dialog](const QWidget* w) {
      return w && w != dialog && w->isVisible() && !w->isMinimized() && w->windowHandle();
    };
    QWidget* opener = QApplication::activeModalWidget();
    if (!owns(opener)) opener = QApplication::activeWindow();
    if (!owns(opener)) opener = fallbackOpener_;
    if (owns(opener)) handle->setTransientParent(opener->windowHandle());
  }

  // Placed by its inner geometry, which does not depend on whether the window manager's
  // frame is known yet (it is not at the first showing), so it lands where it first did.
  static void PlaceAsFirstOpened(QWidget* dialog) {
    const QVariant first = dialog->property(kFirstPlace);
    if (first.isValid()) dialog->setGeometry(first.toRect());
  }

  // Restored by the window manager (a spontaneous show): Qt hands the dialog the same show
  // event as at an opening, and a dialog that centres itself there would leave the place the
  // user gave it. Put back after the dialog has had its show event.
  static void KeepPlaceWhenRestored(QWidget* dialog) {
    const QVariant place = dialog->property(kPlaceWhenMinimised);
    if (!place.isValid()) return;
    dialog->setProperty(kPlaceWhenMinimised, QVariant());
    QTimer::singleShot(0, dialog, [dialog, place = place.toRect()] {
      if (dialog->isVisible() && dialog->geometry() != place) dialog->setGeometry(place);
    });
  }

  QPointer<QWidget> fallbackOpener_;
};

}  // namespace

void InstallModalDialogRules(QWidget& fallbackOpener) {
  auto* rules = new DialogRules(fallbackOpener);
  qApp->installEventFilter(rules);
  qApp->installNativeEventFilter(rules);
}

}  // namespace zolt
