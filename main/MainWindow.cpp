#include "main/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "bar/PatternPaint.h"
#include "core/follow_me.h"
#include "core/settings_file.h"
#include "core/time_text.h"
#include "main/HandlerGuard.h"
#include "main/IdleGauge.h"
#include "main/Pictures.h"
#include "main/absence_start.h"
#include "main/preview_clock.h"
#include "platform/HelpEngine.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "widgets/BevelPanel.h"
#include "widgets/ColorsQt.h"
#include "widgets/FontSetup.h"
#include "widgets/ScreenPlace.h"
#include "widgets/TextFields.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

// The designed layout. The client size follows from it in startUp (424 x 166).
constexpr QRect kToolBevel(12, 8, 138, 32);
constexpr int kToolTop = 12;
constexpr int kToolLeft = 16;
constexpr int kToolStep = 26;
constexpr int kToolSize = 24;
constexpr QRect kHeaderBox(12, 50, 124, 24);
constexpr QRect kStart(144, 50, 76, 24);
constexpr QRect kDestinationBox(12, 80, 208, 24);
constexpr QRect kFooterBox(12, 110, 124, 24);
constexpr QRect kPreviewPanel(228, 50, 184, 84);
constexpr QRect kPreviewBarPanel(9, 24, 166, 36);
constexpr QRect kIdleGaugePanel(12, 142, 400, 12);
constexpr QSize kDesignedClient(424, 164);
// Title bar and border of a window as designed, for the centred default position.
constexpr QSize kDesignedDecoration(6, 28);
constexpr int kPreviewFontPixels = 16;
constexpr int kPreviewClockFontPixels = 13;
constexpr int kPreviewClockTop = 6;
constexpr int kPreviewClockHeight = 23;

QComboBox* PhraseBox(QWidget* parent, const QRect& geometry) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // What the user types is the text of the box: no completion from the list (which would
  // also take a listed phrase for one typed in another case).
  box->setCompleter(nullptr);
  MakeSjisField(*box, kMaxLineBytes);
  box->setGeometry(geometry);
  return box;
}

// Each item keeps the bytes it was read with: a phrase that passes through Unicode unedited
// could come back changed (a character cut at 255 bytes, an IBM extension code of the NEC
// set re-coded), and one nobody edited must be written back as it was.
constexpr int kPhraseBytesRole = Qt::UserRole + 1;

void FillBox(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& item : items) {
    box->addItem(QStringFromSjis(item));
    box->setItemData(box->count() - 1, QByteArray::fromStdString(item), kPhraseBytesRole);
  }
}

// The item's bytes as read, unless its text has been changed since.
std::string ItemBytes(const QComboBox* box, int index) {
  const QString text = box->itemText(index);
  const QByteArray bytes = box->itemData(index, kPhraseBytesRole).toByteArray();
  if (!bytes.isNull() && QStringFromSjis(std::string_view(bytes.constData(), bytes.size())) == text)
    return bytes.toStdString();
  return SjisFromQString(text);
}

std::vector<std::string> BoxItems(const QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(ItemBytes(box, i));
  return items;
}

// The selected item as the old combo box reports it: none once the text was edited.
int32_t SelectedIndex(const QComboBox* box) {
  const int index = box->currentIndex();
  if (index < 0 || box->itemText(index) != box->currentText()) return -1;
  return index;
}

QLabel* TransparentLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAutoFillBackground(false);
  return label;
}

void SetLabelColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

QToolButton* ToolButton(QWidget* parent, int index, const QIcon& glyph, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setIcon(glyph);
  button->setIconSize(QSize(20, 20));
  button->setToolTip(UiText(hint));
  button->setGeometry(kToolLeft + index * kToolStep, kToolTop, kToolSize, kToolSize);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      services_(std::move(services)) {
  setWindowTitle(QStringLiteral("Orbek for Windows"));
  TellTitleBarButtons(this);
  setWindowIcon(ProgramIcon());
  setFont(QFont(InstalledFace(QStringLiteral("System"))));
  CreateControls();
  startUp();
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainWindow::FocusWindowChanged);
}

MainWindow::~MainWindow() {
  shutDown();
}

void MainWindow::CreateControls() {
  resize(kDesignedClient);

  toolBevel = new QFrame(this);
  toolBevel->setFrameShape(QFrame::Panel);
  toolBevel->setFrameShadow(QFrame::Raised);
  toolBevel->setGeometry(kToolBevel);
  memoButton = ToolButton(this, 0, MemoGlyph(), "メモ確認");
  settingsButton = ToolButton(this, 1, SetupGlyph(), "各種設定");
  lanButton = ToolButton(this, 2, LanGlyph(), "LAN対応");
  agdButton = ToolButton(this, 3, AgdGlyph(), "AGD表示");
  helpButton = ToolButton(this, 4, HelpGlyph(), "ヘルプ");

  logoPicture = new QLabel(this);
  logoPicture->setPixmap(LogoPixmap(36));
  logoPicture->setGeometry(236, 6, 36, 36);
  const QFont logoFont = QFontOf(FontSpec{"Arial", 0, 0, true, true}, 35);
  const struct {
    QLabel** label;
    QPoint offset;
    QColor color;
  } logoLayers[] = {{&logoShadowLabel, {1, 1}, QColor(128, 128, 128)},
                    {&logoHighlightLabel, {-1, -1}, QColor(255, 255, 255)},
                    {&logoFaceLabel, {0, 0}, QColor(192, 192, 192)}};
  for (const auto& layer : logoLayers) {
    QLabel* label = TransparentLabel(QStringLiteral("ZOLT"), this);
    label->setFont(logoFont);
    SetLabelColor(label, layer.color);
    label->setGeometry(QRect(QPoint(292, 2) + layer.offset, QSize(120, 42)));
    *layer.label = label;
  }

  headerBox = PhraseBox(this, kHeaderBox);
  startButton = new QPushButton(QStringLiteral("START"), this);
  startButton->setGeometry(kStart);
  startButton->setDefault(true);
  destinationBox = PhraseBox(this, kDestinationBox);
  footerBox = PhraseBox(this, kFooterBox);
  setTabOrder(headerBox, startButton);
  setTabOrder(startButton, destinationBox);
  setTabOrder(destinationBox, footerBox);

  previewPanel = new BevelPanel(this);
  previewPanel->SetColor(Qt::black);
  previewPanel->SetOuterBevel(Bevel::Lowered);
  previewPanel->setGeometry(kPreviewPanel);

  previewBarPanel = new BevelPanel(previewPanel);
  previewBarPanel->SetBevelWidth(2);
  previewBarPanel->setGeometry(kPreviewBarPanel);
  previewPatternPicture = new QLabel(previewBarPanel);
  previewPatternPicture->setGeometry(previewBarPanel->InnerRect());
  const QString sample = UiText("私はここよ");
  previewHighlightLabel = TransparentLabel(sample, previewBarPanel);
  previewShadowLabel = TransparentLabel(sample, previewBarPanel);
  previewTextLabel = TransparentLabel(sample, previewBarPanel);
  previewHighlightLabel->move(8, 8);
  previewShadowLabel->move(10, 10);
  previewTextLabel->move(9, 9);
  previewClockPanel = new BevelPanel(previewBarPanel);
  previewClockPanel->SetInnerBevel(Bevel::Lowered);
  previewClockPanel->setGeometry(100, kPreviewClockTop, 60, kPreviewClockHeight);
  previewClockMeasureLabel = new QLabel(previewClockPanel);
  previewClockMeasureLabel->hide();

  idleGaugePanel = new BevelPanel(this);
  idleGaugePanel->SetOuterBevel(Bevel::None);
  idleGaugePanel->setGeometry(kIdleGaugePanel);
  idleGauge = new IdleGauge(idleGaugePanel);
  idleGauge->setGeometry(0, 0, kIdleGaugePanel.width(), kIdleGaugePanel.height());

  clockTimer = new QTimer(this);
  clockTimer->setInterval(1000);

  helpMenu = new QMenu(this);
  contentsAction = helpMenu->addAction(UiText("目次(&C)"));
  keywordSearchAction = helpMenu->addAction(UiText("キーワードで検索(&S)"));
  helpMenu->addSeparator();
  helpOnHelpAction = helpMenu->addAction(UiText("ヘルプの使い方(&H)"));
  helpMenu->addSeparator();
  aboutAction = helpMenu->addAction(UiText("バージョン情報(&A)"));

  connect(clockTimer, &QTimer::timeout, this, Guarded([this] { onClockTick(); }));
  connect(startButton, &QPushButton::clicked, this, Guarded([this] { onStartClicked(); }));
  connect(memoButton, &QToolButton::clicked, this, Guarded([this] { onMemoClicked(); }));
  connect(settingsButton, &QToolButton::clicked, this, Guarded([this] { onSettingsClicked(); }));
  connect(lanButton, &QToolButton::clicked, this, Guarded([this] { onLanClicked(); }));
  connect(agdButton, &QToolButton::clicked, this, Guarded([this] { onAgdClicked(); }));
  connect(helpButton, &QToolButton::clicked, this, Guarded([this] { onHelpClicked(); }));
  connect(contentsAction, &QAction::triggered, this, Guarded([this] { onContentsChosen(); }));
  connect(keywordSearchAction, &QAction::triggered, this,
          Guarded([this] { onKeywordSearchChosen(); }));
  connect(helpOnHelpAction, &QAction::triggered, this, Guarded([this] { onHelpOnHelpChosen(); }));
  connect(aboutAction, &QAction::triggered, this, Guarded([this] { onAboutChosen(); }));
}

void MainWindow::startUp() {
  clockTimer->stop();
  ProgramDir = zolt::ProgramDir();
  SeedRandomFromClock();

  std::string phraseFileError;
  PhraseLines = LoadPhraseLines(ProgramDir, &phraseFileError);
  // A first start on a full disk or a read-only home says at once that ZOLT.DAT is not made.
  if (!phraseFileError.empty()) {
    QTimer::singleShot(0, this, [phraseFileError] { ShowMessage(phraseFileError); });
  }
  const PhraseLists lists = SplitPhraseLines(PhraseLines);
  FillBox(headerBox, lists.Header);
  FillBox(destinationBox, lists.Orbek);
  FillBox(footerBox, lists.Footer);
  SaverPhrases = lists.Saver;

  WindowGeometry geometry;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    geometry.screenWidth = screen->geometry().width();
    geometry.screenHeight = screen->geometry().height();
  }
  geometry.windowWidth = kDesignedClient.width() + kDesignedDecoration.width();
  geometry.windowHeight = kDesignedClient.height() + kDesignedDecoration.height();
  const LoadedSettings loaded = LoadSettings(ProgramDir, geometry);
  settings = loaded.settings;
  headerBox->setCurrentIndex(loaded.boxes.Header);
  destinationBox->setCurrentIndex(loaded.boxes.Orbek);
  footerBox->setCurrentIndex(loaded.boxes.Footer);
  // A place off every screen (another monitor once, a hand-edited file) comes onto one.
  move(PlaceOnDesktop(loaded.Left, loaded.Top, kDesignedClient + kDesignedDecoration));
  IdleCounter = settings.StartDelay;

  setFixedSize(previewPanel->x() + previewPanel->width() + toolBevel->x(),
               idleGaugePanel->y() + idleGaugePanel->height() + toolBevel->x());

  previewBarPanel->SetInnerBevel(settings.BarStyle != 0 ? Bevel::Lowered : Bevel::None);
  previewPatternPicture->setGeometry(previewBarPanel->InnerRect());

  SavedSaverActive = services_.screenSaverActive() ? 1 : 0;
  agdButton->setEnabled(settings.Operate);
  if (settings.Operate) UpdatePresence(PresentStatus(), true);
  SwitchIdleHook(0, settings.SaverMode);
  SettingsPage = 0;
  startButton->setFocus();
}

void MainWindow::onActivated() {
  // While the bar or a dialog that stopped the timer is up, the timer stays stopped, even
  // when the window manager hands the blocked main window the focus.
  if (inAbsence_ || (QApplication::activeModalWidget() && !clockTimer->isActive())) return;
  clockTimer->start();
  MiniClockText = "00:00";
  ApplyBarLook();
  // Only the activation at program start minimises the window; arming it again on every
  // later activation would minimise the window a second after each dialog closes.
  if (!everActivated_) IconStartPending = true;
  everActivated_ = true;
}

void MainWindow::FocusWindowChanged(QWindow* window) {
  if (!window) return;  // another program is active: the active form stays as it was
  if (window == windowHandle() && lastFocusWindow_ != window && !destroyed_) {
    lastFocusWindow_ = window;
    Guarded([this] { onActivated(); })();
    return;
  }
  lastFocusWindow_ = window;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window manager may refuse the new window the focus: the timer must run all the same.
  if (!everActivated_) {
    lastFocusWindow_ = windowHandle();
    onActivated();
  }
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  // The startup benchmark times the launch up to this first paint.
  if (qEnvironmentVariableIsSet("ZOLT_STARTUP_PROBE")) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stdout);
    // The peak memory is taken over the whole start-up, the windows made after this paint too.
    QTimer::singleShot(500, qApp, &QCoreApplication::quit);
  }
  Q_EMIT FirstPainted();
}

void MainWindow::onClockTick() {
  // While an update waits for the share, the countdown must not start an absence under it.
  if (destroyed_ || inAbsence_ || awaitingPresence_) return;
  if (IconStartPending) {
    IconStartPending = false;
    if (settings.IconStart) showMinimized();
  }
  if (IdleCountdownOn(settings.SaverMode)) {
    const IdleTick tick =
        RunIdleTick(settings.StartDelay, services_.isDosBoxActive(), services_.idlemon);
    if (tick.counter) IdleCounter = *tick.counter;
    if (tick.gauge) idleGauge->setValue(*tick.gauge);
    if (tick.expired) {
      if (isMinimized()) showNormal();
      const std::string saverText =
          ChooseSaverText(settings.SaverMode, settings.SvStrPtr, SaverPhrases);
      const std::string destination = SaverDestination(saverText);
      if (settings.Operate) UpdatePresence(PausedStatus(), false);
      StartAbsence(BoxText(headerBox), destination, BoxText(footerBox), true);
      return;
    }
  }
  if (isVisible()) {
    const std::string now = CurrentTimeText();
    if (now != MiniClockText) {
      MiniClockText = CutBytes(now, 6);
      ShowPreviewClock(MiniClockText);
    }
  }
}

void MainWindow::onStartClicked() {
  if (settings.DspMode == 1) {
    const int result = services_.askReturnTime(ReturnHour, ReturnMinute);
    if (result != 1) return;  // QDialog::Accepted
  }
  if (settings.Operate) {
    UpdatePresence(
        StartPresenceStatus(BoxText(destinationBox), settings.DspMode, ReturnHour, ReturnMinute),
        true);
  }
  StartAbsence(BoxText(headerBox), BoxText(destinationBox), BoxText(footerBox), false);
}

void MainWindow::StartAbsence(const std::string& header, const std::string& destination,
                              const std::string& footer, bool saverFlag) {
  const BarLook look = MakeBarLook(settings);
  Absence = MakeAbsenceParams(settings, {header, destination, footer, saverFlag}, ProgramDir,
                              ReturnHour, ReturnMinute);
  clockTimer->stop();
  services_.idlemon.setStartDelay(EffectiveStartDelay(settings.StartDelay));
  inAbsence_ = true;
  try {
    services_.showBar(look, Absence);
  } catch (...) {
    // The error goes to the error box; the countdown and the clock go on.
    inAbsence_ = false;
    if (!destroyed_) clockTimer->start();
    throw;
  }
  inAbsence_ = false;
  // The program may have been ended while the bar was up (session end, signal).
  if (destroyed_) return;
  clockTimer->start();
  if (settings.Operate) UpdatePresence(PresentStatus(), false);
  switch (AfterAbsenceFor(settings.BreakMode)) {
    case AfterAbsence::CloseProgram:
      close();
      break;
    case AfterAbsence::Minimize:
      show();
      showMinimized();
      break;
    case AfterAbsence::ShowMainWindow:
      ShowMainWindowInFront();
      startButton->setFocus();
      break;
    case AfterAbsence::Nothing:
      break;
  }
}

void MainWindow::UpdatePresence(const std::string& status, bool showErrors) {
  if (!presence_) {
    presence_ = std::make_unique<PresenceWorker>([this](std::function<void()> answer) {
      // Dropped by Qt when the window is gone before it arrives.
      QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
    });
  }
  struct Wait {
    std::optional<PresenceFailure> result;
    QEventLoop* loop = nullptr;
  };
  auto wait = std::make_shared<Wait>();
  presence_->Update(settings.HandleName, settings.FollowMeFile, status,
                    PresenceWorker::Done([this, wait](const PresenceFailure& result) {
                      presenceSilent_ = false;
                      wait->result = result;
                      if (wait->loop) wait->loop->quit();
                    }));
  // A share known to be silent is not waited for again at every update; the update stays
  // queued and is written once the share answers.
  if (!presenceSilent_) {
    QEventLoop loop;
    QTimer::singleShot(kPresenceAnswerMs, &loop, &QEventLoop::quit);
    wait->loop = &loop;
    const bool waitingBefore = awaitingPresence_;
    awaitingPresence_ = true;
    // Painting, timers and the other windows go on; input waits for the answer.
    if (!wait->result) loop.exec(QEventLoop::ExcludeUserInputEvents);
    awaitingPresence_ = waitingBefore;
    wait->loop = nullptr;
    if (!wait->result) presenceSilent_ = true;
  }
  const bool written = wait->result && wait->result->result == PresenceWriteResult::Written;
  if (!written && showErrors) {
    PresenceFailure failure = wait->result.value_or(PresenceFailure{});
    failure.silent = !wait->result;
    ShowMessage(FollowMeErrorText(failure), MessageButtons::Ok);
  }
}

void MainWindow::ShowMainWindowInFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void MainWindow::ShowFromOtherStart() {
  // While a dialog or the bar is up, that window is the one in front.
  QWidget* front = QApplication::activeModalWidget();
  if (!front) front = this;
  if (front->isMinimized() || !front->isVisible()) front->showNormal();
  front->raise();
  front->activateWindow();
  if (QWindow* window = front->windowHandle()) window->requestActivate();
}

void MainWindow::shutDown() {
  if (destroyed_) return;
  destroyed_ = true;
  clockTimer->stop();
  if (settings.Operate) UpdatePresence(LeftStatus(), false);
  SwitchIdleHook(settings.SaverMode, 0);
  SaveSettings();
  QuitHelp();
}

void MainWindow::QueryEndSession() {
  SaveSettings();
  if (settings.Operate) UpdatePresence(LeftStatus(), false);
}

void MainWindow::CloseWithoutUser() {
  closingWithoutUser_ = true;
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closingWithoutUser_) {
    GuardedUnattended([this] { shutDown(); })();
  } else {
    Guarded([this] { shutDown(); })();
  }
  event->accept();
}

void MainWindow::SaveSettings() {
  const QPoint position = pos();
  zolt::SaveSettings(ProgramDir, settings, CurrentBoxSelection(), position.y(), position.x(),
                     CurrentPhraseLists());
}

BoxSelection MainWindow::CurrentBoxSelection() const {
  return BoxSelection{SelectedIndex(headerBox), SelectedIndex(destinationBox),
                      SelectedIndex(footerBox)};
}

void MainWindow::SetPhraseLists(const PhraseLists& lists, const BoxSelection& selection) {
  FillBox(headerBox, lists.Header);
  FillBox(destinationBox, lists.Orbek);
  FillBox(footerBox, lists.Footer);
  SaverPhrases = lists.Saver;
  headerBox->setCurrentIndex(selection.Header);
  destinationBox->setCurrentIndex(selection.Orbek);
  footerBox->setCurrentIndex(selection.Footer);
}

std::string MainWindow::BoxText(const QComboBox* box) {
  const int32_t selected = SelectedIndex(box);
  return CutBytes(selected >= 0 ? ItemBytes(box, selected) : SjisFromQString(box->currentText()),
                  kMaxLineBytes);
}

PhraseLists MainWindow::CurrentPhraseLists() const {
  PhraseLists lists;
  lists.Header = BoxItems(headerBox);
  lists.Orbek = BoxItems(destinationBox);
  lists.Footer = BoxItems(footerBox);
  lists.Saver = SaverPhrases;
  return lists;
}

void MainWindow::SwitchIdleHook(int16_t oldSaverMode, int16_t newSaverMode) {
  const bool wasOn = IdleCountdownOn(oldSaverMode);
  const bool on = IdleCountdownOn(newSaverMode);
  if (!wasOn && on) {
    SuspendWindowsSaver();
    // The install starts the count from the delay: the idle start comes StartDelay after
    // this moment even when no input follows.
    services_.idlemon.setStartDelay(EffectiveStartDelay(settings.StartDelay));
    services_.installIdleHook();
  } else if (wasOn && !on) {
    services_.removeIdleHook();
    RestoreWindowsSaver();
  }
}

void MainWindow::SuspendWindowsSaver() {
  if (!IdleCountdownOn(settings.SaverMode)) return;
  services_.setScreenSaverActive(false);
  services_.holdDesktopSaver(true);
}

void MainWindow::RestoreWindowsSaver() {
  services_.setScreenSaverActive(SavedSaverActive != 0);
  // The X saver may stay off (it was at the start); the desktop's is let go all the same.
  services_.holdDesktopSaver(false);
}

void MainWindow::ApplyBarLook() {
  if (settings.BarStyle == 1) previewBarPanel->SetInnerBevel(Bevel::Lowered);
  if (settings.BarStyle == 0) previewBarPanel->SetInnerBevel(Bevel::None);
  previewPatternPicture->setGeometry(previewBarPanel->InnerRect());
  if (settings.Pattern) {
    QPixmap picture(previewPatternPicture->size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    PaintPattern(painter, picture.rect(), settings.PatternFile, settings.DrawMode, ProgramDir);
    painter.end();
    previewPatternPicture->setPixmap(picture);
  } else {
    previewPatternPicture->clear();
    previewBarPanel->SetColor(ColorFromSetting(settings.BarColor));
  }
  const QFont font = QFontOf(settings.BarFont, kPreviewFontPixels);
  previewBarPanel->setFont(font);
  for (QLabel* label : {previewHighlightLabel, previewShadowLabel, previewTextLabel}) {
    label->setFont(font);
    label->adjustSize();
  }
  SetLabelColor(previewHighlightLabel, ColorFromSetting(-(kColorBtnHighlight + 1)));
  SetLabelColor(previewShadowLabel, ColorFromSetting(-(kColorBtnShadow + 1)));
  SetLabelColor(previewTextLabel, ColorFromSetting(settings.BarFont.color));
  ShowPreviewClock(MiniClockText);
}

void MainWindow::ShowPreviewClock(const std::string& text) {
  previewClockPanel->SetColor(ColorFromSetting(settings.ClkColor));
  const QFont font = QFontOf(settings.ClockFont, kPreviewClockFontPixels);
  previewClockPanel->setFont(font);
  previewClockPanel->SetTextColor(ColorFromSetting(settings.ClockFont.color));
  previewClockMeasureLabel->setFont(font);
  const int width = previewClockMeasureLabel->fontMetrics().horizontalAdvance(
      QStringFromSjis(PreviewClockMeasureText(text)));
  previewClockPanel->setGeometry(previewBarPanel->width() - width - 6, kPreviewClockTop, width,
                                 kPreviewClockHeight);
  previewClockPanel->SetCaption(
      QStringFromSjis(PreviewClockCaption(text, settings.ClockFont.italic)));
}

void MainWindow::onMemoClicked() {
  const std::optional<std::string> path = services_.chooseMemoFile(ProgramDir);
  if (!path) return;
  services_.showMemoFile(*path);
}

void MainWindow::RunWithTimerPaused(const std::function<void()>& window) {
  // The idle countdown and the clock pause while the window is open, whatever ends it.
  clockTimer->stop();
  struct Restart {
    MainWindow* form;
    ~Restart() {
      if (!form->destroyed_) form->clockTimer->start();
    }
  } restart{this};
  window();
}

void MainWindow::onSettingsClicked() {
  if (!services_.runSettingsDialog) return;
  RunWithTimerPaused([this] { services_.runSettingsDialog(SettingsPage); });
}
void MainWindow::onLanClicked() {
  if (services_.runLanDialog) {
    RunWithTimerPaused(services_.runLanDialog);
  } else {
    ShowMessage(Sjis("LAN対応の設定は準備中です"));
  }
}
void MainWindow::onAgdClicked() {
  if (!settings.Operate) return;
  if (services_.showAgdBoard) {
    RunWithTimerPaused(services_.showAgdBoard);
  } else {
    ShowMessage(Sjis("AGD表示は準備中です"));
  }
}

void MainWindow::onHelpClicked() {
  const QRect frame = frameGeometry();
  helpMenu->popup(QPoint(frame.left() + 10 + helpButton->x() + helpButton->width(),
                         frame.top() + 20 + helpButton->y()));
}

void MainWindow::onContentsChosen() {
  ShowHelpContents();
}
void MainWindow::onKeywordSearchChosen() {
  ShowHelpKeywordIndex();
}
void MainWindow::onHelpOnHelpChosen() {
  ShowHelpOnHelp();
}

void MainWindow::onAboutChosen() {
  services_.showAbout();
}

}  // namespace zolt
