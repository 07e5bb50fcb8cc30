// The one owner of the program's windows. The main window comes first; the others are made
// after its first paint, in the designed order, and live until the program ends. Each window
// reaches another only through the records of functions made here.
#pragma once

#include <functional>
#include <memory>

#include "bar/bar_services.h"
#include "main/MainWindow.h"
#include "settings/settings_services.h"

namespace zolt {

class AboutBox;
class MemoViewer;
class ReturnTimeDialog;
class PatternChooser;
class BarWindow;
class PresenceBoard;
class PasswordPrompt;
class LanDialog;
class SettingsDialog;
class PresenceWatcher;
class TrayIcon;
class DesktopNotifications;

// The bar's view of the password prompt.
BarPasswordPrompt PasswordPromptOf(PasswordPrompt& dialog);
// The settings dialog's view of the main window and of the pattern chooser (made on first use).
SettingsDialogServices SettingsServicesOf(MainWindow& window,
                                          std::function<PatternChooser&()> patternChooser);

class ProgramWindows {
 public:
  // Makes the main window, with the desktop's services bound to the windows of this owner.
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  MainWindow& mainWindow() { return *mainWindow_; }
  // Makes the other windows; later calls do nothing.
  void CreateOtherWindows();

  BarWindow& bar();
  PasswordPrompt& passwordPrompt();
  MemoViewer& memoViewer();
  AboutBox& aboutBox();
  SettingsDialog& settingsDialog();
  PatternChooser& patternChooser();
  ReturnTimeDialog& returnTimeDialog();
  LanDialog& lanDialog();
  PresenceBoard& presenceBoard();
  PresenceWatcher& presenceWatcher();
  // The tray icon; made with the other windows.
  TrayIcon* trayIcon() { return tray_.get(); }

 private:
  MainWindowServices DesktopServices();
  void CreateTrayIcon();
  // A watched colleague is back: the desktop's notice, or the tray's.
  void TellReturn(const std::string& notice);
  // The memo a visitor left unwritten goes to the kept memo file: at the owner's end, and
  // at exit() when the program ends without it (Qt's end when the X server goes away).
  void KeepMemoAtEnd(bool atExit);
  static void KeepMemoAtExit();
  bool keptMemoTold_ = false;  // the start's notice of a kept memo

  // Destroyed in reverse order: the main window last.
  std::unique_ptr<MainWindow> mainWindow_;
  std::unique_ptr<BarWindow> bar_;
  std::unique_ptr<PasswordPrompt> password_;
  std::unique_ptr<MemoViewer> memoViewer_;
  std::unique_ptr<AboutBox> about_;
  std::unique_ptr<SettingsDialog> settingsDialog_;
  std::unique_ptr<PatternChooser> patternChooser_;
  std::unique_ptr<ReturnTimeDialog> returnTime_;
  std::unique_ptr<LanDialog> lanDialog_;
  std::unique_ptr<PresenceBoard> board_;
  std::unique_ptr<PresenceWatcher> watcher_;
  std::unique_ptr<DesktopNotifications> notices_;
  std::unique_ptr<TrayIcon> tray_;
};

}  // namespace zolt
