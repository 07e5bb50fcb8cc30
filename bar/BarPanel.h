// The travelling bar, as a native child window of the bar window. Its content is one
// image held by the bar window; the surface shows it and is told which part changed.
//
// On X11 the panel is a child window of our own X connection whose background is a
// server-side pixmap, inside a backdrop window of ours in the window colour: the server moves
// it with a copy and repaints what it uncovers by itself, so a move costs one request and
// nothing is sent back to the program. The colon's pictures are kept on the server too: a
// change of its colour is a copy there, and a tick's requests leave in one write. Elsewhere (the
// offscreen platform of the form tests) it is a QWindow with its own backing store.
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QRect>
#include <QWindow>
#include <memory>

class QWidget;

namespace zolt {

class BarSurface {
 public:
  virtual ~BarSurface() = default;
  virtual void SetGeometry(const QRect& rect) = 0;  // in the bar window
  virtual void Move(const QPoint& position) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  // The whole image is new (its size is the panel's).
  virtual void ShowImage(const QImage& image) = 0;
  // The part of the image at `at` is piece now. A key stands for one piece until the next
  // ForgetPieces, so that a surface may keep the pieces it was shown (the colon's colours).
  virtual void ShowPiece(quint64 key, const QImage& piece, const QPoint& at) = 0;
  // The pieces shown so far are not needed again.
  virtual void ForgetPieces() {}
  // Sends on what the calls since the last Flush asked for; a tick ends with one.
  virtual void Flush() {}
  // A surface of its own under the panel, covering rect of the bar window in color (the
  // server repaints it; nothing is sent back when the panel uncovers it). False when the
  // bar window's own surface serves.
  virtual bool SetBackdrop(const QRect&, const QColor&) { return false; }
  // Fills rect of that surface; false when there is none.
  virtual bool FillBackdrop(const QRect&, const QColor&) { return false; }
};

// The surface for the platform in use, as a child of window (its native window exists).
std::unique_ptr<BarSurface> CreateBarSurface(QWidget* window);

// The QWindow form of the panel.
class BarPanel : public QWindow, public BarSurface {
 public:
  explicit BarPanel(QWindow* parent);

  void SetGeometry(const QRect& rect) override { setGeometry(rect); }
  void Move(const QPoint& position) override { setPosition(position); }
  void SetVisible(bool visible) override { setVisible(visible); }
  bool IsVisible() const override { return isVisible(); }
  void ShowImage(const QImage& image) override;
  void ShowPiece(quint64 key, const QImage& piece, const QPoint& at) override;

 protected:
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Repaint(const QRect& rect);
  QBackingStore store_;
  QImage image_;
};

}  // namespace zolt
