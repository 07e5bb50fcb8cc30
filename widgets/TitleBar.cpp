#include "widgets/TitleBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

// After Qt's headers: Xlib's macros (Bool, Status) break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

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

// Openbox draws minimise, maximise and close on every title bar whatever the Motif functions
// say (it reads only "no title" from the decorations): a window that offers none of them gets
// no title bar there, the one way openbox shows no buttons.
bool TitleBarsKeepTheirButtons(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Window wm = 0;
  if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      data && format == 32 && count == 1) {
    wm = *reinterpret_cast<Window*>(data);
  }
  if (data) XFree(data);
  data = nullptr;
  if (!wm) return false;
  std::string wmName;
  if (XGetWindowProperty(display, wm, name, 0, 64, False, utf8, &type, &format, &count, &left,
                         &data) == Success &&
      data && format == 8) {
    wmName.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return wmName == "Openbox";
}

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
  if (functions == kFunctionMove && TitleBarsKeepTheirButtons(display)) {
    decorations = kDecorationBorder;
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
