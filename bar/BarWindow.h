// The full-screen away window with the travelling bar.
//
// The window covers the whole X screen (every monitor) in the window colour; the bar
// is a native child window of its own that travels on the primary monitor. Moving
// it is a plain window move that the X server does with a copy: the bar's content is drawn
// once per change into a cached image, and a tick without a change redraws at most the
// colon of the clock.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "bar/BarInputGrab.h"
#include "bar/bar_motion.h"
#include "bar/bar_services.h"
#include "bar/bar_text.h"
#include "core/absence_params.h"
#include "core/bar_look.h"
#include "core/presence_worker.h"

class QEventLoop;
class QPushButton;

namespace zolt {

class BarSurface;

class BarWindow : public QWidget {
  Q_OBJECT
 public:
  // Created once at program start, hidden.
  explicit BarWindow(BarPasswordPrompt prompt = {}, QWidget* parent = nullptr);
  ~BarWindow() override;

  // The look of the next absence (window colour, fonts, bar and clock colours, bevel).
  void ApplyLook(const BarLook& look);
  // Shows the bar modally (own event loop) until it closes; reads and writes params.
  void ShowModal(AbsenceParams& params);
  BarState& State() { return state_; }

  // --- handlers of the window -----------------------------------------------------------
  void startBar();
  void stopBar();
  void InterruptBar();
  void onTick();

  // --- renderer operations ----------------------------------------------------------------
  void ComposeBarText();
  std::string GetClockText();
  int SizeBar(bool repaint);
  void DrawBarText();
  void LayoutClock();
  void DrawClock();

  // The bar as it looks now (cached content with the colon), in the bar's size.
  QImage BarPicture();
  // Where the bar stands in the window, and the part of the primary monitor the window has.
  QRect BarGeometry() const;
  QRect TravelArea() const;
  const BarLayout& Layout() const { return layout_; }
  const QStringList& BarLines() const { return barLines_; }
  const QFont& BarFont() const { return barFont_; }
  const QFont& ClockFont() const { return clockFont_; }
  bool ReturnLabelVisible() const { return returnLabelVisible_; }
  QColor ColonColorNow() const { return colonColor_; }
  QColor WindowColor() const;

  // Called at the start of every tick (tick statistics of the test program and benchmark).
  void SetTickObserver(std::function<void()> observer) { tickObserver_ = std::move(observer); }

  QTimer tickTimer;
  QPushButton* focusButton = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct StarPath {  // the squares a star has left: (startX - 2k, startY + 2k) for k < count
    int startX = 0;
    int startY = 0;
    int count = 0;
  };
  void onMouseDown();
  void onMouseMove(int x, int y);
  void onKeyPress(QKeyEvent* event);
  void SetTopmost(bool topmost);
  void MoveBar();
  void FlushBar();
  void ShowColon();
  // The colon's part of the bar in the colon colour now, and the whole bar with it.
  const QImage& ColonPiece();
  QImage WithColon();
  void PaintStarSquare(QPainter& painter, int x, int y, const QColor& pen);
  void StarTick();
  void CloseBar();
  // The own line read back once a minute, answered by the presence worker.
  void ApplyReadBack(const std::string& status);
  int ScreenWidth() const;
  int ScreenHeight() const;
  // The bar's and the clock's fonts at size points (the clock one point below, down to its
  // floor).
  void SetFontSizes(int points);
  // The size the clock keeps at least, and the height of its text at that size.
  int ClockFloorPoints() const;
  int ClockFloorHeight() const;

  BarPasswordPrompt prompt_;
  BarState state_;
  BarLook look_;
  AbsenceParams* params_ = nullptr;
  AbsenceParams noParams_;  // before the first showing
  QFont barFont_;
  QFont clockFont_;
  BarLayout layout_;
  QStringList barLines_;  // the text as the bar shows it, line by line
  bool returnLabelVisible_ = false;
  bool clockShown_ = false;    // the clock digits shown
  bool contentDirty_ = true;   // barImage_ must be drawn again
  bool closingByBar_ = false;  // a close that ends the absence
  bool interrupting_ = false;
  int spanRequestsLeft_ = 0;           // the requests to span every monitor still to send
  BarInputGrab inputGrab_;             // the keyboard and pointer, while a password guards the bar
  int composedDay_ = 0;                // yyyymmdd of the date line shown
  std::time_t textMinute_ = -1;        // the clock's minute (of the epoch) of the time text
  std::optional<QRect> tickArea_;      // TravelArea during a tick
  QImage barImage_;                    // the bar without the colon
  QRect colonRect_;                    // in bar coordinates
  QPoint colonOrigin_;                 // where the colon's text is drawn, in the bar
  QFont colonFont_;                    // the clock font the colon is drawn in
  QImage underColon_;                  // colonRect_ of barImage_
  std::map<QRgb, QImage> colonParts_;  // colonRect_ of the shown image by colon colour
  quint32 layoutNumber_ = 0;           // counts the changes of the colon's pictures
  QColor colonColor_;
  std::vector<StarPath> starPaths_;
  std::unique_ptr<BarSurface> barPanel_;
  WId panelParent_ = 0;
  bool backdrop_ = false;  // the panel has a surface of its own under it (X11)
  QEventLoop* modalLoop_ = nullptr;
  std::function<void()> tickObserver_;
  // The read-back runs off the GUI thread: a silent share stops the read, not the bar.
  std::unique_ptr<PresenceWorker> presence_;
  bool readBackPending_ = false;  // no second read while the first is unanswered
  int absenceNumber_ = 0;         // an answer for an earlier absence is not applied
};

}  // namespace zolt
