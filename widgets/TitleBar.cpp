#include "widgets/TitleBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

// After Qt's headers: Xlib's macros (Bool, Status) break them.
#include <X11/Xlib.h>

namespace zolt {
namespace {

// The Motif window manager hints (_MOTIF_WM_HINTS).
constexpr long kHintsFunctions = 1L << 0;
constexpr long kHintsDecorations = 1L << 1;
constexpr long kFunctionResize = 1L << 1;
constexpr long kFunctionMove = 1L << 2;
constexpr long kFunctionMinimize = 1L << 3;
constexpr long kFunctionMaximize = 1L << 4;
constexpr long kFunctionClose = 1L << 5;
constexpr long kDecorationBorder = 1L << 1;
constexpr long kDecorationResizeHandle = 1L << 2;
constexpr long kDecorationTitle = 1L << 3;
constexpr long kDecorationMenu = 1L << 4;
constexpr long kDecorationMinimize = 1L << 5;
constexpr long kDecorationMaximize = 1L << 6;

void WriteMotifHints(QWidget* window) {
  const Qt::WindowFlags flags = window->windowFlags();
  if (flags & Qt::FramelessWindowHint) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return;

  long functions = kFunctionMove;
  long decorations = kDecorationBorder | kDecorationTitle;
  if (flags & Qt::WindowSystemMenuHint) decorations |= kDecorationMenu;
  if (flags & Qt::WindowCloseButtonHint) functions |= kFunctionClose;
  if (flags & Qt::WindowMinimizeButtonHint) {
    functions |= kFunctionMinimize;
    decorations |= kDecorationMinimize;
  }
  if (window->minimumSize() != window->maximumSize()) {
    functions |= kFunctionResize;
    decorations |= kDecorationResizeHandle;
    if (flags & Qt::WindowMaximizeButtonHint) {
      functions |= kFunctionMaximize;
      decorations |= kDecorationMaximize;
    }
  }
  long hints[5] = {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
  const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, static_cast<Window>(window->winId()), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XFlush(display);
}

// Writes the hints at each show, after Qt has written its own and before the window is mapped.
class MotifHintsWriter : public QObject {
 public:
  explicit MotifHintsWriter(QWidget* window) : QObject(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      WriteMotifHints(static_cast<QWidget*>(watched));
    }
    return false;
  }
};

}  // namespace

void TellTitleBarButtons(QWidget* window) {
  window->installEventFilter(new MotifHintsWriter(window));
}

}  // namespace zolt
