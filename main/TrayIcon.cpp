/*
 * Shows the user's own state as a marked logo in the system tray, with a tooltip and a menu.
 * Setters store a status, an office count or a notice and then call Refresh, which draws icon and
 * tooltip anew from the stored values. Menu items that start something go through Later, which
 * runs the matching TrayActions function after the menu has closed, while the watch items change
 * the PresenceWatcher directly. The watcher is held by reference and must outlive the icon.
 */
#include "main/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

#include "core/follow_me.h"
#include "core/time_text.h"
#include "lan/PresenceWatcher.h"
#include "lan/agd_board.h"
#include "main/Pictures.h"
#include "main/tray_state.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "widgets/ColorsQt.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

// Known colleagues offered in the watch menu besides the watched ones; the board has the rest.
constexpr std::size_t kOfferedHandles = 30;

// A phrase or a handle as a menu item shows it: "&" is no mnemonic there.
QString MenuItemText(const std::string& sjis) {
  QString text = QStringFromSjis(sjis);
  // "R&D" becomes "R&&D", which the menu shows as R&D.
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

// The logo with a round mark of the state in its lower left corner, in the board's colours.
QIcon StateIcon(OwnState state, bool lit) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64}) {
    QPixmap pixmap = LogoPixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor mark;
    switch (state) {
      case OwnState::Present:
        mark = ColorFromSetting(kPresentRowColor);
        break;
      case OwnState::Left:
        mark = ColorFromSetting(kLeftRowColor);
        break;
      case OwnState::Paused:
        mark = ColorFromSetting(kLampDarkColor);
        break;
      case OwnState::Out:
        mark = QColor(255, 160, 0);
        break;
    }
    // Overrides the colour of the state, so a lit step looks the same whatever the state is.
    if (lit) mark = ColorFromSetting(kLampLitColor);
    // The mark scales with the icon: at 64 pixels it is 28.8 wide with a border of 4, at 16 it is
    // 7.2 wide and the border is held at 1.
    const qreal d = size * 0.45;
    p.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
    p.setBrush(mark);
    p.drawEllipse(QRectF(1, size - d - 1, d, d));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

TrayIcon::TrayIcon(TrayActions actions, PresenceWatcher& watcher)
    : actions_(std::move(actions)), watcher_(watcher), ownStatus_(PresentStatus()) {
  // setContextMenu does not take ownership, so the menu is kept in menu_. BuildMenu already calls
  // actions_ and watcher_, which the initialiser list has set by then.
  menu_ = std::make_unique<QMenu>();
  menu_->setObjectName(QStringLiteral("trayMenu"));
  BuildMenu();
  icon_ = new QSystemTrayIcon(this);
  icon_->setObjectName(QStringLiteral("trayIcon"));
  icon_->setContextMenu(menu_.get());
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) {
      notice_.clear();  // seen
      Refresh();
      if (actions_.bringToFront) actions_.bringToFront();
    }
  });
  blinkTimer_ = new QTimer(this);
  blinkTimer_->setInterval(kBlinkMs);
  connect(blinkTimer_, &QTimer::timeout, this, [this] {
    if (--blinksLeft_ <= 0) blinkTimer_->stop();
    Refresh();
  });
  Refresh();
}

TrayIcon::~TrayIcon() {
  // Taken off the tray while the menu still exists: menu_ is destroyed with the members, before
  // the QObject base deletes icon_.
  icon_->hide();
}

void TrayIcon::BuildMenu() {
  auto add = [this](QMenu* menu, const char* text, const char* name,
                    const std::function<void()>& run) {
    QAction* action = menu->addAction(UiText(text));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, run] { Later(run); });
    return action;
  };
  add(menu_.get(), "START", "startAction", [this] {
    if (actions_.start) actions_.start();
  });
  destinationMenu_ = menu_->addMenu(UiText("行先を選んでSTART"));
  destinationMenu_->setObjectName(QStringLiteral("destinationMenu"));
  connect(destinationMenu_, &QMenu::aboutToShow, this, [this] { FillDestinations(); });
  menu_->addSeparator();
  boardAction_ = add(menu_.get(), "AGD表示", "boardAction", [this] {
    if (actions_.showBoard) actions_.showBoard();
  });
  watchMenu_ = menu_->addMenu(UiText("知らせる相手"));
  watchMenu_->setObjectName(QStringLiteral("watchMenu"));
  connect(watchMenu_, &QMenu::aboutToShow, this, [this] { FillWatches(); });
  menu_->addSeparator();
  add(menu_.get(), "各種設定", "settingsAction", [this] {
    if (actions_.showSettings) actions_.showSettings();
  });
  add(menu_.get(), "LAN対応", "lanAction", [this] {
    if (actions_.showLanSettings) actions_.showLanSettings();
  });
  menu_->addSeparator();
  add(menu_.get(), "終了", "quitAction", [this] {
    if (actions_.quit) actions_.quit();
  });
  // Asked anew at each opening, as LAN operation can be switched while the program runs. Without a
  // lanOperation function both entries are disabled.
  connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
    const bool lan = actions_.lanOperation && actions_.lanOperation();
    boardAction_->setEnabled(lan);
    watchMenu_->setEnabled(lan);
  });
  FillDestinations();
  FillWatches();
}

void TrayIcon::FillDestinations() {
  destinationMenu_->clear();
  const std::vector<std::string> items =
      actions_.destinations ? actions_.destinations() : std::vector<std::string>();
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* action = destinationMenu_->addAction(MenuItemText(items[i]));
    connect(action, &QAction::triggered, this, [this, index = int(i)] {
      Later([this, index] {
        if (actions_.startWith) actions_.startWith(index);
      });
    });
  }
  destinationMenu_->setEnabled(!items.empty());
}

void TrayIcon::FillWatches() {
  watchMenu_->clear();
  // The state is set before toggled is connected, so filling the menu does not itself call
  // SetWatched. The handle is copied into the lambda, which outlives the loop.
  auto offer = [this](const std::string& handle, bool watched) {
    QAction* action = watchMenu_->addAction(MenuItemText(handle));
    action->setCheckable(true);
    action->setChecked(watched);
    connect(action, &QAction::toggled, this,
            [this, handle](bool on) { watcher_.SetWatched(handle, on); });
  };
  for (const std::string& handle : watcher_.Handles()) offer(handle, true);
  std::size_t offered = 0;
  // Watched handles are skipped, being listed above, and do not count towards the limit: with 3
  // watched and 47 other known ones the menu gets 3 ticked and 30 unticked items.
  for (const std::string& handle : watcher_.KnownHandles()) {
    if (watcher_.Watches(handle) || offered == kOfferedHandles) continue;
    offer(handle, false);
    ++offered;
  }
  // Has to come before the separator and the last item are added, or the menu would never be empty
  // here.
  if (watchMenu_->isEmpty()) {
    QAction* hint = watchMenu_->addAction(UiText("AGD表示の行を右クリックして選べます"));
    hint->setEnabled(false);
  }
  watchMenu_->addSeparator();
  QAction* keep = watchMenu_->addAction(UiText("知らせた後も続ける"));
  keep->setObjectName(QStringLiteral("keepWatchAction"));
  keep->setCheckable(true);
  keep->setChecked(watcher_.Keeps());
  connect(keep, &QAction::toggled, this, [this](bool on) { watcher_.SetKeeps(on); });
}

// The busy test is made when the timer fires, not at the click. If a modal window is up then, the
// action is dropped rather than queued, and the program is brought to the front; this holds for
// quitting too.
void TrayIcon::Later(const std::function<void()>& action) {
  // After the menu has closed and its D-Bus call has returned: the action may run a modal
  // window (the bar, a dialog) for a long time.
  QTimer::singleShot(0, this, [this, action] {
    if (actions_.busy && actions_.busy()) {
      if (actions_.bringToFront) actions_.bringToFront();
      return;
    }
    action();
  });
}

void TrayIcon::SetShown(bool shown) {
  icon_->setVisible(shown);
}

bool TrayIcon::Shown() const {
  return icon_->isVisible();
}

void TrayIcon::SetOwnStatus(const std::string& status) {
  ownStatus_ = status;
  Refresh();
}

void TrayIcon::SetOffice(const TextLines& lines) {
  std::vector<BoardRow> rows;
  rows.reserve(lines.size());
  for (const std::string& line : lines) rows.push_back(SplitBoardLine(line));
  office_ = CountOffice(rows);
  // The time of this call is kept beside the count, so the tooltip can tell how old the count is.
  const LocalDateTime now = Now();
  officeTime_ = QStringFromSjis(UnpaddedTime(TimeText(uint16_t(now.hour), uint16_t(now.minute))));
  Refresh();
}

void TrayIcon::ClearOffice() {
  office_.reset();
  Refresh();
}

// A second notice replaces the first and starts the blinking from the full count again. The text
// stays in the tooltip after the blinking, until a click on the icon clears it.
void TrayIcon::TellWithoutService(const std::string& notice) {
  notice_ = QStringFromSjis(notice);
  blinksLeft_ = kBlinks;
  blinkTimer_->start();
  Refresh();
}

bool TrayIcon::Blinking() const {
  return blinkTimer_->isActive();
}

QString TrayIcon::ToolTip() const {
  QStringList lines;
  if (!notice_.isEmpty()) lines << notice_;
  lines << QStringFromSjis(OwnStateText(ownStatus_));
  if (office_) {
    lines << QStringFromSjis(OfficeLine(*office_)) + UiText(" (") + officeTime_ + UiText(")");
  }
  return lines.join(QLatin1Char('\n'));
}

void TrayIcon::Refresh() {
  // Lit on every other step of a blink.
  const bool lit = blinkTimer_ && blinkTimer_->isActive() && blinksLeft_ % 2 == 1;
  icon_->setIcon(StateIcon(OwnStateOf(ownStatus_), lit));
  icon_->setToolTip(ToolTip());
}

}  // namespace zolt
