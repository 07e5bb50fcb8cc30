#include "bar/BarWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <optional>

#include "bar/BarPanel.h"
#include "bar/BarRenderer.h"
#include "bar/BarSurfaceX11.h"
#include "bar/date_line.h"
#include "core/follow_me.h"
#include "core/time_text.h"
#include "platform/Cursor.h"
#include "platform/ScreenSaver.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "widgets/ColorsQt.h"
#include "widgets/FontSetup.h"
#include "widgets/MessageBoxQt.h"

namespace zolt {
namespace {

QRect WholeDesktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->virtualGeometry() : QRect(0, 0, 640, 480);
}

// The keys that produce a character on the old platform: printable text, Enter, Tab,
// Backspace and Esc, and Ctrl with a letter (a control character). Shift, arrows and function
// keys give no text; Alt with a key is a system key there (Ctrl+Alt is AltGr: its text counts).
bool IsCharacterKey(const QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (alt && !ctrl) return false;
  if (ctrl && !alt && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) return true;
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  return c.isPrint() || (c.unicode() > 0 && c.unicode() < 0x20);
}

QColor ColorOfRgb(const Rgb& rgb) {
  return QColor(rgb.red, rgb.green, rgb.blue);
}

// The end of a tick: the area kept for it is let go, and what it asked of the surface leaves
// in one write.
struct TickEnd {
  BarSurface& surface;
  std::optional<QRect>& area;
  ~TickEnd() {
    area.reset();
    surface.Flush();
  }
};

// The Xinerama indices (Qt lists the screens in that order) of the monitors at the top,
// bottom, left and right edges of the desktop.
struct EdgeMonitors {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
};
EdgeMonitors FindEdgeMonitors() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  EdgeMonitors edges;
  for (int i = 0; i < screens.size(); ++i) {
    const QRect g = screens[i]->geometry();
    if (g.top() < screens[edges.top]->geometry().top()) edges.top = i;
    if (g.bottom() > screens[edges.bottom]->geometry().bottom()) edges.bottom = i;
    if (g.left() < screens[edges.left]->geometry().left()) edges.left = i;
    if (g.right() > screens[edges.right]->geometry().right()) edges.right = i;
  }
  return edges;
}

void SpanAllMonitors(WId window) {
  const EdgeMonitors edges = FindEdgeMonitors();
  SpanFullScreenMonitors(window, edges.top, edges.bottom, edges.left, edges.right);
}

// marco keeps a spanning request that comes before the window is full-screen and applies it
// only to one that comes after: asked again when the window manager fits the full-screen
// window to one monitor, a few times at most (a window manager may ignore it for good).
constexpr int kSpanRequestsAfterFullScreen = 3;

int Today() {
  const LocalDateTime now = Now();
  return now.year * 10000 + now.month * 100 + now.day;
}

}  // namespace

BarWindow::BarWindow(BarPasswordPrompt prompt, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      prompt_(std::move(prompt)) {
  params_ = &noParams_;
  // Named for the program where a window list still shows it (it keeps out of task bars).
  setWindowTitle(MessageBoxCaption());
  setWindowModality(Qt::ApplicationModal);
  // The background is painted once per exposure; nothing fills it behind our back.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setAutoFillBackground(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);

  // Made at (1, 1), as large as the screen.
  const QRect desktop = WholeDesktop();
  setGeometry(QRect(QPoint(1, 1), desktop.size()));
  state_.InterruptCount = 0;
  state_.ReturnReached = false;
  state_.StarActive = false;

  // Only there to hold the keyboard focus; its keys come to onKeyPress first.
  focusButton = new QPushButton(this);
  focusButton->setGeometry(72, 8, 0, 17);
  focusButton->setFocusPolicy(Qt::StrongFocus);
  focusButton->installEventFilter(this);
  setFocusProxy(focusButton);

  tickTimer.setInterval(50);
  tickTimer.setTimerType(Qt::PreciseTimer);
  connect(&tickTimer, &QTimer::timeout, this, [this] { onTick(); });

  winId();  // the native window, so that the bar can be its child
  barPanel_ = CreateBarSurface(this);
  panelParent_ = winId();
}

BarWindow::~BarWindow() {
  barPanel_.reset();  // before the native window it lives in
}

QColor BarWindow::WindowColor() const {
  return ColorFromSetting(look_.WindowColor);
}

void BarWindow::ApplyLook(const BarLook& look) {
  look_ = look;
  barFont_ = QFontOf(look.BarFont);
  clockFont_ = QFontOf(look.ClockFont);
  barPanel_->SetVisible(false);
  contentDirty_ = true;
}

int BarWindow::ScreenWidth() const {
  return TravelArea().width();
}
int BarWindow::ScreenHeight() const {
  return TravelArea().height();
}

QRect BarWindow::TravelArea() const {
  if (tickArea_) return *tickArea_;
  // The part of the primary monitor that the window really has, whatever the window
  // manager granted: the bar never travels off the screen or under a panel.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect primary = screen ? screen->geometry() : QRect(QPoint(0, 0), size());
  const QRect inside = primary.translated(-geometry().topLeft()).intersected(rect());
  return inside.isEmpty() ? rect() : inside;
}

QRect BarWindow::BarGeometry() const {
  return QRect(TravelArea().topLeft() + QPoint(state_.BarX, state_.BarY),
               QSize(layout_.width, layout_.height));
}

void BarWindow::ShowModal(AbsenceParams& params) {
  params_ = &params;
  ++absenceNumber_;
  closingByBar_ = false;
  setGeometry(WholeDesktop());
  if (winId() != panelParent_) {  // the native window was made anew: so is the panel in it
    barPanel_.reset();
    barPanel_ = CreateBarSurface(this);
    panelParent_ = winId();
    contentDirty_ = true;
  }
  backdrop_ = barPanel_->SetBackdrop(rect(), WindowColor());
  // The window manager drops these states when the window is withdrawn.
  KeepOutOfTaskLists(winId());
  startBar();
  // The window manager's full-screen state, above panels on every monitor: a size request
  // alone is maximised into the work area by mutter and KWin. A window manager that cannot
  // span monitors gets the size request on a desktop of several.
  const bool several = QGuiApplication::screens().size() > 1;
  const bool fullScreen = !several || WindowManagerSpansMonitors();
  setWindowState(fullScreen ? windowState() | Qt::WindowFullScreen
                            : windowState() & ~Qt::WindowFullScreen);
  show();
  spanRequestsLeft_ = fullScreen && several ? kSpanRequestsAfterFullScreen : 0;
  if (spanRequestsLeft_ > 0) SpanAllMonitors(winId());
  raise();
  activateWindow();
  focusButton->setFocus();
  if (params.PWReq) inputGrab_.Start(windowHandle());
  SuspendScreenSaver();
  QEventLoop loop;
  modalLoop_ = &loop;
  if (isVisible()) loop.exec();
  modalLoop_ = nullptr;
  if (isVisible()) {  // every loop was ended (the program ends): take the bar down all the same
    stopBar();
    hide();
  }
  inputGrab_.Stop();
  ResumeScreenSaver();
  params_ = &noParams_;  // the caller's record is not ours beyond this absence
}

void BarWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!isVisible()) return;
  // The window manager gave the window another size (the full-screen state came after the
  // window was mapped, or a panel took its place): the backdrop and the bar follow.
  if (backdrop_) barPanel_->SetBackdrop(rect(), WindowColor());
  if (spanRequestsLeft_ > 0 && geometry() != WholeDesktop()) {
    --spanRequestsLeft_;
    SpanAllMonitors(winId());
  }
  if (KeepBarInside(state_, ScreenWidth(), ScreenHeight(), layout_.width, layout_.height)) {
    MoveBar();
  }
}

void BarWindow::SetTopmost(bool topmost) {
  overrideWindowFlags(topmost ? windowFlags() | Qt::WindowStaysOnTopHint
                              : windowFlags() & ~Qt::WindowStaysOnTopHint);
  if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

void BarWindow::startBar() {
  const QPoint cursor = GetCursorPos();
  state_.SavedCursorX = int16_t(cursor.x());
  state_.SavedCursorY = int16_t(cursor.y());
  SetTopmost(true);
  SetCursorPos(15, 15);
  clockShown_ = false;
  state_.RelayoutPending = true;
  SplitClockColor(state_, SettingFromColor(ColorFromSetting(look_.ClockPanelColor)));
  state_.MinuteText = CurrentTimeText();
  textMinute_ = -1;
  barFont_ = QFontOf(look_.BarFont);
  clockFont_ = QFontOf(look_.ClockFont);
  ComposeBarText();

  // Shrink to fit four fifths of the screen on one line, one point at a time, down to a
  // readable size; from there on the text takes further lines (SizeBar breaks it).
  const int widthLimit = ScreenWidth() * 4 / 5;
  const int heightLimit = ScreenHeight() * 4 / 5;
  const int fitted = ShrinkFontSize(barFont_.pointSize(), kMinBarFontPoints, [&](int size) {
    if (size != barFont_.pointSize()) SetFontSizes(size);
    const int width = SizeBar(false);
    if (size > kReadableBarFontPoints && layout_.lineCount > 1) return true;
    return width > widthLimit || (layout_.lineCount > 1 && layout_.height > heightLimit);
  });
  if (fitted != barFont_.pointSize()) SetFontSizes(fitted);

  SeedRandomFromClock();
  SizeBar(false);
  state_.BarX = int16_t(RandomBelow(ScreenWidth() - layout_.width - 10) + 5);
  state_.BarY = int16_t(RandomBelow(ScreenHeight() - layout_.height - 10) + 5);
  LayoutClock();
  SizeBar(true);
  LayoutClock();

  starPaths_.clear();  // the window is painted afresh
  clockShown_ = true;
  FlushBar();
  barPanel_->SetGeometry(BarGeometry());
  barPanel_->ShowImage(WithColon());
  barPanel_->SetVisible(true);
  while (ShowCursor(false) >= 0) {
  }
  state_.GraceMoves = kGraceMoves;
  state_.MouseOriginPending = true;
  StartMotion(state_, params_->Speed);
  if (prompt_.addStartLine) prompt_.addStartLine();
  tickTimer.start();
}

void BarWindow::stopBar() {
  while (ShowCursor(true) < 0) {
  }
  tickTimer.stop();
  barPanel_->SetVisible(false);
}

void BarWindow::CloseBar() {
  closingByBar_ = true;
  close();
}

void BarWindow::closeEvent(QCloseEvent* event) {
  // Only the bar itself ends the absence (a window-manager close would skip the password).
  if (!closingByBar_) {
    event->ignore();
    return;
  }
  closingByBar_ = false;
  stopBar();
  event->accept();
  if (modalLoop_) modalLoop_->quit();
}

// --- input ------------------------------------------------------------------------------

bool BarWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == focusButton && event->type() == QEvent::KeyPress) {
    onKeyPress(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void BarWindow::keyPressEvent(QKeyEvent* event) {
  onKeyPress(event);
}

void BarWindow::mousePressEvent(QMouseEvent*) {
  onMouseDown();
}

void BarWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  onMouseMove(p.x(), p.y());
}

void BarWindow::onKeyPress(QKeyEvent* event) {
  if (IsCharacterKey(event)) InterruptBar();
}

void BarWindow::onMouseDown() {
  if (state_.GraceMoves == 0) InterruptBar();
}

void BarWindow::onMouseMove(int x, int y) {
  if (state_.GraceMoves != 0 || !params_->MouseMoveDetect) return;
  if (state_.MouseOriginPending) {
    state_.MouseOriginX = int16_t(x);
    state_.MouseOriginY = int16_t(y);
    state_.MouseOriginPending = false;
    return;
  }
  if (std::abs(x - state_.MouseOriginX) > 10 || std::abs(y - state_.MouseOriginY) > 10) {
    InterruptBar();
  }
}

void BarWindow::InterruptBar() {
  if (!isVisible() || interrupting_) return;
  state_.RelayoutPending = true;
  if (!params_->PWReq) {
    state_.DateLineShown = false;
    tickTimer.stop();
    state_.ReturnReached = false;
    SetCursorPos(state_.SavedCursorX, state_.SavedCursorY);
    CloseBar();
    return;
  }
  interrupting_ = true;
  state_.InterruptCount = int16_t(state_.InterruptCount + 1);
  tickTimer.stop();
  std::string entered;
  bool prompted = false;
  if (prompt_.run) {
    if (prompt_.prepare) prompt_.prepare(state_.InterruptCount);
    SetTopmost(false);
    entered = prompt_.run();
    SetTopmost(true);
    prompted = true;
  }
  interrupting_ = false;
  if (!prompted || entered != params_->PWstr) {
    state_.MouseOriginPending = true;
    state_.GraceMoves = kGraceMoves;
    raise();
    activateWindow();
    focusButton->setFocus();
    tickTimer.start();
    return;
  }
  // A memo file that cannot be written keeps every line for the next right password; the
  // absence ends all the same.
  if (prompt_.completeWithRightPassword) prompt_.completeWithRightPassword(params_->MemoDir);
  state_.DateLineShown = false;
  state_.InterruptCount = 0;
  state_.ReturnReached = false;
  SetCursorPos(state_.SavedCursorX, state_.SavedCursorY);
  CloseBar();
}

// --- renderer ---------------------------------------------------------------------------

void BarWindow::ComposeBarText() {
  const ComposedText composed =
      zolt::ComposeBarText(*params_, [] { return SjisText(DateLineText()); });
  state_.BarText = composed.barText;
  state_.DateLineShown = composed.dateLineShown;
  if (composed.dateLineShown) composedDay_ = Today();
  contentDirty_ = true;
}

std::string BarWindow::GetClockText() {
  const ClockText clock = zolt::GetClockText(*params_, state_.MinuteText);
  returnLabelVisible_ = clock.returnLabel;
  return clock.text;
}

void BarWindow::SetFontSizes(int points) {
  barFont_.setPointSize(points);
  clockFont_.setPointSize(std::max(points - 1, ClockFloorPoints()));
}

int BarWindow::ClockFloorPoints() const {
  return std::max(std::min(int(look_.ClockFont.size), kReadableClockFontPoints), 1);
}

int BarWindow::ClockFloorHeight() const {
  QFont font = clockFont_;
  font.setPointSize(std::min(clockFont_.pointSize(), ClockFloorPoints()));
  return QFontMetrics(font).height();
}

int BarWindow::SizeBar(bool repaint) {
  state_.ClockShown = GetClockText();
  const QFontMetrics bar(barFont_);
  const QFontMetrics clock(clockFont_);
  static const QString fullWidthSpace = QStringFromSjis(Sjis("　"));
  const int clockWidth = clock.horizontalAdvance(QStringFromSjis(state_.ClockShown));
  const int spaceWidth = bar.horizontalAdvance(fullWidthSpace);
  const bool italic = clockFont_.italic();
  // A text wider than four fifths of the screen beside the clock goes on in further lines.
  const int room = TextRoom(ScreenWidth() * 4 / 5, clockWidth, spaceWidth, italic);
  barLines_ = WrapBarText(QStringFromSjis(state_.BarText), barFont_, room);
  int widest = 0;
  for (const QString& line : barLines_) widest = std::max(widest, bar.horizontalAdvance(line));
  layout_.lineCount = int(barLines_.size());
  layout_.lineSpacing = bar.lineSpacing();
  const int clockHeight = ClockFloorHeight();
  layout_.oneLineHeight = BarHeight(bar.height(), clockHeight);
  layout_.height =
      BarHeight(bar.height() + (layout_.lineCount - 1) * layout_.lineSpacing, clockHeight);
  layout_.width = BarWidth(clockWidth, widest, spaceWidth, italic);
  if (repaint) DrawBarText();
  return layout_.width;
}

void BarWindow::DrawBarText() {
  layout_.textArea = BarTextRect(layout_.width, layout_.height);
  contentDirty_ = true;
}

void BarWindow::LayoutClock() {
  state_.ClockShown = GetClockText();
  const QString clockText = QStringFromSjis(state_.ClockShown);
  const int boxHeight = ClockBoxHeight(layout_.height, layout_.oneLineHeight);
  const int top = ClockBoxTop(layout_.height, boxHeight);
  const QFontMetrics label(ReturnLabelFont());
  const QString labelText = QString::fromStdString(ReturnAtLabel());
  const int labelLeft = layout_.returnLabel.left();
  layout_.returnLabel = LabelRect(top, label.horizontalAdvance(labelText), label.height(),
                                  layout_.returnLabel.height());
  layout_.returnLabel.moveLeft(labelLeft);
  layout_.clockBox.setTop(top);
  layout_.clockBox.setHeight(boxHeight);
  // The bar is high enough for the clock at its floor: the shrinking stops there at the latest.
  const int size = ShrinkFontSize(clockFont_.pointSize(), kMinClockFontPoints, [&](int points) {
    QFont font = clockFont_;
    font.setPointSize(points);
    return QFontMetrics(font).height() >= boxHeight - 10;
  });
  clockFont_.setPointSize(size);
  PlaceClockBox(layout_, QFontMetrics(clockFont_).horizontalAdvance(clockText),
                clockFont_.italic());
  DrawClock();
}

void BarWindow::DrawClock() {
  state_.ClockShown = GetClockText();
  const QFontMetrics clock(clockFont_);
  const QString hours = QStringFromSjis(state_.ClockShown.substr(0, 2));
  layout_.clockLeft = ClockLeft(clockFont_.italic());
  layout_.colonLeft = layout_.clockLeft + clock.horizontalAdvance(hours);
  layout_.minuteLeft = layout_.colonLeft + clock.horizontalAdvance(QLatin1Char(':'));
  state_.ClockLeft = int16_t(layout_.clockLeft);
  state_.ColonLeft = int16_t(layout_.colonLeft);
  state_.MinuteLeft = int16_t(layout_.minuteLeft);
  contentDirty_ = true;
}

void BarWindow::FlushBar() {
  if (!contentDirty_) return;
  contentDirty_ = false;
  BarContent picture;
  picture.layout = layout_;
  picture.panelColor = ColorFromSetting(look_.BarPanelColor);
  picture.sunken = look_.Sunken;
  picture.pattern = params_->Pattern;
  picture.patternFile = params_->PatternFile;
  picture.drawMode = params_->DrawMode;
  picture.programDir = ProgramDir();
  picture.barFont = barFont_;
  picture.barTextColor = ColorFromSetting(look_.BarFont.color);
  picture.barLines = barLines_;
  picture.clockColor = ColorFromSetting(look_.ClockPanelColor);
  picture.clockFont = clockFont_;
  const bool red = params_->DspMode == 1 && state_.ReturnReached && !params_->SaverFlag;
  picture.digitColor = red ? QColor(255, 0, 0) : ColorFromSetting(look_.ClockFont.color);
  picture.clockText = state_.ClockShown;
  picture.digitsShown = clockShown_;
  picture.labelShown = returnLabelVisible_;
  picture.scale = devicePixelRatioF();
  barImage_ = RenderBar(picture);
  // The colon's pictures stay while what lies under the colon and where it is drawn stay:
  // the minute's new digits leave them as they are.
  const QRect colonRect = ColonRect(layout_, clockFont_);
  const QPoint colonOrigin = ClockSurface(layout_).topLeft() + QPoint(layout_.colonLeft, 0);
  QImage underColon = CopyPart(barImage_, colonRect);
  if (colonRect != colonRect_ || colonOrigin != colonOrigin_ || clockFont_ != colonFont_ ||
      underColon != underColon_) {
    colonRect_ = colonRect;
    colonOrigin_ = colonOrigin;
    colonFont_ = clockFont_;
    underColon_ = std::move(underColon);
    colonParts_.clear();
    barPanel_->ForgetPieces();
    ++layoutNumber_;
  }
  if (barPanel_->IsVisible()) {
    barPanel_->SetGeometry(BarGeometry());
    barPanel_->ShowImage(WithColon());
  }
}

const QImage& BarWindow::ColonPiece() {
  // The fade uses a few dozen colours: each colon picture is drawn once per layout.
  auto part = colonParts_.find(colonColor_.rgb());
  if (part == colonParts_.end()) {
    QImage image = underColon_.copy();
    QPainter painter(&image);
    painter.translate(-colonRect_.topLeft());
    zolt::DrawColon(painter, layout_, clockFont_, colonColor_);
    painter.end();
    part = colonParts_.emplace(colonColor_.rgb(), image).first;
  }
  return part->second;
}

QImage BarWindow::WithColon() {
  QImage shown = barImage_.copy();
  if (clockShown_ && colonColor_.isValid()) {
    QPainter painter(&shown);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(colonRect_.topLeft(), ColonPiece());
  }
  return shown;
}

void BarWindow::ShowColon() {
  if (!clockShown_ || barImage_.isNull()) return;
  // The surface keeps each piece it was shown: the key names the layout and the colour.
  barPanel_->ShowPiece(quint64(layoutNumber_) << 32 | colonColor_.rgb(), ColonPiece(),
                       colonRect_.topLeft());
}

QImage BarWindow::BarPicture() {
  FlushBar();
  return WithColon();
}

// --- the window's own surface: background and shooting stars ------------------------------

void BarWindow::PaintStarSquare(QPainter& painter, int x, int y, const QColor& pen) {
  // The rectangle (x, y)-(x + 3, y + 3) of the old platform: a one-pixel outline around a
  // white centre.
  painter.fillRect(QRect(x, y, 3, 3), pen);
  painter.fillRect(QRect(x + 1, y + 1, 1, 1), Qt::white);
}

void BarWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  painter.fillRect(area, WindowColor());
  for (const StarPath& path : starPaths_) {
    for (int k = 0; k < path.count; ++k) {
      const int x = path.startX - 2 * k;
      const int y = path.startY + 2 * k;
      if (x + 3 <= area.left() || x > area.right() || y + 3 <= area.top() || y > area.bottom()) {
        continue;
      }
      PaintStarSquare(painter, x, y, Qt::black);
    }
  }
  if (state_.StarActive) {
    PaintStarSquare(painter, state_.StarX, state_.StarY, ColorOfRgb(state_.StarColor));
  }
}

void BarWindow::StarTick() {
  if (!state_.StarActive) return;
  const QRect old(state_.StarX, state_.StarY, 3, 3);
  if (!starPaths_.empty()) ++starPaths_.back().count;
  const bool flying = AdvanceStar(state_, height());
  const QRect now(state_.StarX, state_.StarY, 3, 3);
  if (backdrop_) {
    // Drawn on the backdrop, where it stays until the server repaints that place.
    barPanel_->FillBackdrop(old, Qt::black);
    barPanel_->FillBackdrop(QRect(old.x() + 1, old.y() + 1, 1, 1), Qt::white);
    if (flying) {
      barPanel_->FillBackdrop(now, ColorOfRgb(state_.StarColor));
      barPanel_->FillBackdrop(QRect(now.x() + 1, now.y() + 1, 1, 1), Qt::white);
    }
    return;
  }
  update(old.united(now));
}

// --- the tick -------------------------------------------------------------------------

void BarWindow::ApplyReadBack(const std::string& status) {
  if (!ApplyPresenceStatus(status, *params_, state_)) return;
  ComposeBarText();
  LayoutClock();
  SizeBar(true);
  state_.RelayoutPending = true;
  if (params_->DspMode == 1 && ReturnTimeHasCome(Now(), *params_)) state_.ReturnReached = true;
  FlushBar();
}

void BarWindow::MoveBar() {
  barPanel_->Move(BarGeometry().topLeft());
}

void BarWindow::onTick() {
  if (tickObserver_) tickObserver_();
  tickArea_ = TravelArea();  // the screens do not change within a tick
  const TickEnd end{*barPanel_, tickArea_};
  StarTick();
  if (state_.RelayoutPending) {
    DrawBarText();
    LayoutClock();
    state_.RelayoutPending = false;
  }
  if (state_.TextRedrawPending) {
    state_.TextRedrawPending = false;
    DrawBarText();
  }
  FlushBar();

  const QColor colon = ColorOfRgb(AdvanceColon(state_));
  if (colon != colonColor_) {
    colonColor_ = colon;
    ShowColon();
  }

  if (!AdvanceMove(state_, params_->Speed, ScreenWidth(), ScreenHeight(), layout_.width,
                   layout_.height)) {
    return;
  }
  MoveBar();

  // The time text changes only with the clock's minute (time zones are whole minutes off the
  // epoch's): it is made again only then.
  const std::time_t minute = NowEpoch() / 60;
  if (minute == textMinute_) return;
  textMinute_ = minute;
  const std::string now = CurrentTimeText();
  if (now == state_.MinuteText) return;
  if (MaybeStartStar(state_, width(), height())) {
    starPaths_.push_back(StarPath{state_.StarX, state_.StarY, 0});
  }
  state_.MinuteText = now;
  if (params_->Operate && !readBackPending_) {
    if (!presence_) {
      presence_ = std::make_unique<PresenceWorker>([this](std::function<void()> answer) {
        QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
      });
    }
    readBackPending_ = true;
    presence_->ReadOwn(params_->FollowMeFile, params_->HandleName,
                       [this, absence = absenceNumber_](const std::string& status) {
                         readBackPending_ = false;
                         if (absence == absenceNumber_ && isVisible()) ApplyReadBack(status);
                       });
  }
  // " 0:00" is midnight only on a 24-hour clock: the change of the date itself counts too.
  if (state_.DateLineShown && (state_.MinuteText == " 0:00" || Today() != composedDay_)) {
    ComposeBarText();
    LayoutClock();
    SizeBar(true);
    state_.RelayoutPending = true;
  }
  // Hour and minute, not the texts: a 12-hour clock shows " 3:30" for the return time 15:30.
  if (params_->DspMode == 1 && ReturnTimeHasCome(Now(), *params_)) state_.ReturnReached = true;
  LayoutClock();
  FlushBar();
}

}  // namespace zolt
