/*
 * Shows the bar through two nested X windows, and talks to the window manager about monitors and
 * task lists. The outer window is the backdrop; the inner one is the panel, whose background is a
 * pixmap with the bar's picture. Set-up and whole images go through Xlib and are flushed at once,
 * while moves, pieces and backdrop fills are queued through XCB on the same connection until
 * Flush. A backdrop has to be set before the panel is made visible.
 */
#include "bar/BarSurfaceX11.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <map>
#include <vector>

#include "bar/BarRenderer.h"
#include "platform/X11Connection.h"

namespace zolt {
namespace {

// Owns both windows, the two graphics contexts and all the pixmaps. Positions come in as bar
// window pixels and are scaled here; images are in device pixels already.
class X11BarSurface : public BarSurface {
 public:
  X11BarSurface(Display* display, Window parent, qreal scale)
      : display_(display), xcb_(XGetXCBConnection(display)), scale_(scale) {
    // No events selected: pointer and key events go on to the bar window, and what a move
    // uncovers is repainted by the server without telling anyone.
    XSetWindowAttributes attributes{};
    // Without a background the server leaves an uncovered part as it is, until SetBackdrop or
    // ShowImage gives the window one.
    attributes.background_pixmap = None;
    attributes.event_mask = NoEventMask;
    attributes.do_not_propagate_mask = NoEventMask;
    const unsigned long mask = CWBackPixmap | CWEventMask | CWDontPropagate;
    backdrop_ = XCreateWindow(display_, parent, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                              CopyFromParent, mask, &attributes);
    // The panel is a child of the backdrop and is placed relative to it. Its positions are those
    // of the bar window as long as the backdrop starts at (0, 0) there.
    window_ = XCreateWindow(display_, backdrop_, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                            CopyFromParent, mask, &attributes);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XSetGraphicsExposures(display_, gc_, False);
    // The requests of a tick go out through XCB: XFlush would read the socket after writing
    // each time, although nothing ever comes back on this connection.
    tickGc_ = xcb_generate_id(xcb_);
    // With exposures on, the server would answer each copy in ShowPiece with an event.
    const uint32_t noExposures = 0;
    // Xlib's waiting requests go out before XCB takes over the socket, so the server knows window_
    // by the time it is named here.
    xcb_create_gc(xcb_, tickGc_, uint32_t(window_), XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_flush(xcb_);
  }

  ~X11BarSurface() override {
    // Our windows are children of Qt's window: when the program ends Qt's connection may
    // have taken them with it already.
    WithXErrorsIgnored(display_, [this] {
      ForgetPieces();
      if (pixmap_) XFreePixmap(display_, pixmap_);
      xcb_free_gc(xcb_, tickGc_);
      XFreeGC(display_, gc_);
      XDestroyWindow(display_, backdrop_);  // and the panel in it
    });
  }

  // X refuses a window of zero width or height, hence the minimum of one pixel.
  void SetGeometry(const QRect& windowRect) override {
    const QRect rect = Device(windowRect);
    XMoveResizeWindow(display_, window_, rect.x(), rect.y(), unsigned(std::max(rect.width(), 1)),
                      unsigned(std::max(rect.height(), 1)));
    XFlush(display_);
  }

  // Only queued: the bar moves on the screen when the connection is next flushed, at the end of a
  // tick by Flush.
  void Move(const QPoint& windowPosition) override {
    const QPoint position = Device(windowPosition);
    // A negative position survives the cast, as the server reads the low bits as a signed number:
    // -5 is sent as 0xFFFFFFFB.
    const uint32_t xy[] = {uint32_t(position.x()), uint32_t(position.y())};
    xcb_configure_window(xcb_, uint32_t(window_), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
  }

  // The panel shows only while its parent is mapped too, so without an earlier SetBackdrop it
  // stays unseen. It is mapped before the backdrop so that both appear together. visible_ records
  // what was asked for, not an answer from the server.
  void SetVisible(bool visible) override {
    if (visible) {
      XMapRaised(display_, window_);
      if (backdropSet_) XMapRaised(display_, backdrop_);
    } else {
      XUnmapWindow(display_, window_);
      XUnmapWindow(display_, backdrop_);
    }
    visible_ = visible;
    XFlush(display_);
  }

  bool IsVisible() const override { return visible_; }

  void ShowImage(const QImage& image) override {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (!pixmap_ || pixmapSize_ != rgb.size()) {
      // The window may still have this pixmap as its background; the server keeps it alive until
      // another one is set.
      if (pixmap_) XFreePixmap(display_, pixmap_);
      const int depth = DefaultDepth(display_, DefaultScreen(display_));
      pixmap_ = XCreatePixmap(display_, window_, unsigned(rgb.width()), unsigned(rgb.height()),
                              unsigned(depth));
      pixmapSize_ = rgb.size();
    }
    Put(pixmap_, rgb, QPoint(0, 0));
    XSetWindowBackgroundPixmap(display_, window_, pixmap_);
    // A new background alone does not repaint the window; clearing it does.
    XClearWindow(display_, window_);
    XFlush(display_);
  }

  // The first call for a key uploads the piece, later ones only copy it on the server. A kept key
  // is not compared with the piece handed in, so another picture under the same key needs
  // ForgetPieces first. Before the first ShowImage there is nothing to copy into and the call does
  // nothing.
  void ShowPiece(quint64 key, const QImage& piece, const QPoint& at) override {
    if (!pixmap_ || piece.isNull()) return;
    auto kept = pieces_.find(key);
    if (kept == pieces_.end()) {
      const int depth = DefaultDepth(display_, DefaultScreen(display_));
      const Pixmap pixmap = XCreatePixmap(display_, window_, unsigned(piece.width()),
                                          unsigned(piece.height()), unsigned(depth));
      Put(pixmap, piece.convertToFormat(QImage::Format_RGB32), QPoint(0, 0));
      kept = pieces_.emplace(key, pixmap).first;
    }
    const auto width = uint16_t(piece.width());
    const auto height = uint16_t(piece.height());
    // Only the position is scaled: at scale 1.5, (10, 4) becomes (15, 6), while width and height
    // are device pixels already.
    const auto x = int16_t(Device(at).x());
    const auto y = int16_t(Device(at).y());
    xcb_copy_area(xcb_, uint32_t(kept->second), uint32_t(pixmap_), tickGc_, 0, 0, x, y, width,
                  height);
    // Comes after the copy, because it repaints this part of the window from its background. The 0
    // asks for no expose events.
    xcb_clear_area(xcb_, 0, uint32_t(window_), x, y, width, height);
  }

  // A copy queued earlier is still carried out, since the server takes the requests in order.
  void ForgetPieces() override {
    for (const auto& [key, pixmap] : pieces_) XFreePixmap(display_, pixmap);
    pieces_.clear();
  }

  void Flush() override { xcb_flush(xcb_); }

  bool SetBackdrop(const QRect& windowRect, const QColor& color) override {
    const QRect rect = Device(windowRect);
    // The mask drops the alpha byte: opaque red, 0xFFFF0000, becomes the pixel value 0xFF0000.
    XSetWindowBackground(display_, backdrop_, color.rgb() & 0xFFFFFF);
    XMoveResizeWindow(display_, backdrop_, rect.x(), rect.y(), unsigned(std::max(rect.width(), 1)),
                      unsigned(std::max(rect.height(), 1)));
    // Paints the new colour and wipes whatever FillBackdrop has drawn so far.
    XClearWindow(display_, backdrop_);
    backdropSet_ = true;
    XFlush(display_);
    return true;
  }

  // Draws on the window and not into its background, so the fill is gone once the server repaints
  // that place, for example after the panel has passed over it.
  bool FillBackdrop(const QRect& windowRect, const QColor& color) override {
    const QRect rect = Device(windowRect);
    const uint32_t pixel = color.rgb() & 0xFFFFFF;
    xcb_change_gc(xcb_, tickGc_, XCB_GC_FOREGROUND, &pixel);
    const xcb_rectangle_t box{int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()),
                              uint16_t(rect.height())};
    // A graphics context leaves out child windows by default, so the fill does not draw over the
    // panel.
    xcb_poly_fill_rectangle(xcb_, uint32_t(backdrop_), tickGc_, 1, &box);
    return true;
  }

 private:
  QPoint Device(const QPoint& p) const { return {qRound(p.x() * scale_), qRound(p.y() * scale_)}; }
  QRect Device(const QRect& r) const { return DeviceRect(r, scale_); }

  // Sends an image (RGB32, the pixel layout of a 24-bit TrueColor screen) into a pixmap.
  void Put(Pixmap target, const QImage& rgb, const QPoint& at) {
    const int screen = DefaultScreen(display_);
    // The XImage only points at the QImage's pixels, which must stay alive until XPutImage has
    // read them. Qt's own row length is passed along because rows may be padded.
    XImage* ximage = XCreateImage(
        display_, DefaultVisual(display_, screen), unsigned(DefaultDepth(display_, screen)),
        ZPixmap, 0, const_cast<char*>(reinterpret_cast<const char*>(rgb.constBits())),
        unsigned(rgb.width()), unsigned(rgb.height()), 32, int(rgb.bytesPerLine()));
    if (!ximage) return;
    XPutImage(display_, target, gc_, ximage, 0, 0, at.x(), at.y(), unsigned(rgb.width()),
              unsigned(rgb.height()));
    ximage->data = nullptr;  // the pixels belong to the QImage
    // Would free the pixel data as well if the pointer were still set.
    XDestroyImage(ximage);
  }

  Display* display_;
  xcb_connection_t* xcb_;  // the same connection
  qreal scale_;
  uint32_t tickGc_ = 0;
  Window backdrop_ = 0;
  Window window_ = 0;
  bool backdropSet_ = false;
  GC gc_ = nullptr;
  // The panel's background picture; 0 until the first ShowImage.
  Pixmap pixmap_ = 0;
  QSize pixmapSize_;
  // The uploaded pieces by key; they pile up on the server until ForgetPieces.
  std::map<quint64, Pixmap> pieces_;
  bool visible_ = false;
};

// Put sends Qt's RGB32 pixels unconverted and colours go out as 0xRRGGBB, so the screen must use
// just this layout. A 30-bit screen passes the depth test but fails on its masks.
bool IsTrueColor24(Display* display) {
  const int screen = DefaultScreen(display);
  const Visual* visual = DefaultVisual(display, screen);
  return DefaultDepth(display, screen) >= 24 && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

}  // namespace

// On null, CreateBarSurface falls back to the QWindow panel.
std::unique_ptr<BarSurface> CreateX11BarSurface(WId parent, qreal scale) {
  Display* display = QtWindowsDisplay();
  if (!display || !parent || !IsTrueColor24(display)) return nullptr;
  return std::make_unique<X11BarSurface>(display, Window(parent), scale);
}

bool WindowManagerSpansMonitors() {
  Display* display = SharedXDisplay();
  if (!display) return false;
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom spanning = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // A missing property also returns Success, but with format 0, so the format is checked before
  // the data is read.
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &left, &data) == Success &&
      data && format == 32) {
    // Xlib hands out format 32 data as an array of longs, even where a long has 64 bits, which is
    // why it can be read as Atoms.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == spanning;
  }
  if (data) XFree(data);
  return found;
}

// Two monitors of equal height side by side, 0 on the left and 1 on the right, give top 0, bottom
// 0, left 0 and right 1.
void SpanFullScreenMonitors(WId window, int top, int bottom, int left, int right) {
  Display* display = QtWindowsDisplay();
  if (!display || !window) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = Window(window);
  event.xclient.message_type = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = top;
  event.xclient.data.l[1] = bottom;
  event.xclient.data.l[2] = left;
  event.xclient.data.l[3] = right;
  event.xclient.data.l[4] = 1;  // a normal application
  // Sent to the root window with these masks, the message reaches the window manager, which
  // listens there for requests about top-level windows.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

// Reads the window's states, adds the two that are missing and writes the whole list back, so
// states set by others are kept and a second call adds no duplicates.
void KeepOutOfTaskLists(WId window) {
  Display* display = QtWindowsDisplay();
  if (!display || !window) return;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  std::vector<Atom> states;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, Window(window), state, 0, 64, False, XA_ATOM, &type, &format,
                         &count, &left, &data) == Success &&
      data && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    states.assign(atoms, atoms + count);
  }
  if (data) XFree(data);
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const Atom atom = XInternAtom(display, name, False);
    if (std::find(states.begin(), states.end(), atom) == states.end()) states.push_back(atom);
  }
  XChangeProperty(display, Window(window), state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
  XSync(display, False);  // on the server before Qt, on its own connection, reads it to map
}

}  // namespace zolt
