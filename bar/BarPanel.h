// Panel1 as a native child window of the bar window with a backing store of its own. The
// X server moves it with a copy of its pixels, so a move repaints nothing; only changed
// parts (the colon) are painted and sent.
#pragma once

#include <QBackingStore>
#include <QWindow>
#include <functional>

namespace zolt {

class BarPanel : public QWindow {
 public:
  using Painter = std::function<void(QPainter&, const QRect&)>;
  using Exposed = std::function<void()>;

  BarPanel(QWindow* parent, Painter painter, Exposed exposed);

  // Paints rect (panel coordinates) now and sends it to the screen.
  void Repaint(const QRect& rect);
  void RepaintAll() { Repaint(QRect(QPoint(0, 0), size())); }

 protected:
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QBackingStore store_;
  Painter painter_;
  Exposed exposed_;
};

}  // namespace zolt
