// The icon in the desktop's tray (StatusNotifierItem where a host runs, else the XEmbed tray):
// the user's own state in its colour and tooltip, the office in one line, and a menu with
// START, the destinations, the board, the settings, the watches and 終了.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lan/board_view.h"
#include "platform/text_lines.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace zolt {

class PresenceWatcher;

// What the menu does; main/ binds them to the main window and the board.
struct TrayActions {
  std::function<void()> start;                             // START with the three boxes
  std::function<void(int index)> startWith;                // START with destination index
  std::function<std::vector<std::string>()> destinations;  // the destination box's items
  std::function<bool()> lanOperation;                      // the board and watches have a file
  std::function<void()> showBoard;
  std::function<void()> showSettings;
  std::function<void()> showLanSettings;
  std::function<void()> quit;
  std::function<void()> bringToFront;
  // A modal window is up (the bar, a dialog): the menu only brings it to the front.
  std::function<bool()> busy;
};

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  static constexpr int kBlinkMs = 400;
  static constexpr int kBlinks = 8;

  TrayIcon(TrayActions actions, PresenceWatcher& watcher);
  ~TrayIcon() override;

  // The setting: the icon shown or not.
  void SetShown(bool shown);
  bool Shown() const;
  // The own status as the presence file has it: "在席", "退席", "休止" or a destination with
  // its return time ("食堂@14:30").
  void SetOwnStatus(const std::string& status);
  // The lines of the last read of the presence file, for the office line.
  void SetOffice(const TextLines& lines);
  void ClearOffice();
  // A notice the desktop could not show: at the top of the tooltip, and a short blink.
  void TellWithoutService(const std::string& notice);

  QString ToolTip() const;
  QMenu* Menu() const { return menu_.get(); }
  bool Blinking() const;

 private:
  void BuildMenu();
  void FillDestinations();
  void FillWatches();
  void Refresh();
  // Runs an action after the menu has gone, unless a modal window is up.
  void Later(const std::function<void()>& action);

  TrayActions actions_;
  PresenceWatcher& watcher_;
  std::unique_ptr<QMenu> menu_;
  QMenu* destinationMenu_ = nullptr;
  QMenu* watchMenu_ = nullptr;
  QAction* boardAction_ = nullptr;
  QSystemTrayIcon* icon_ = nullptr;
  QTimer* blinkTimer_ = nullptr;
  int blinksLeft_ = 0;
  std::string ownStatus_;
  std::optional<OfficeCount> office_;
  QString officeTime_;
  QString notice_;  // told without the desktop's service
};

}  // namespace zolt
