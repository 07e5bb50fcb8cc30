// The one owner of the program's windows. The main window comes first; the others are made
// after its first paint, in the designed order, and live until the program ends. Each window
// reaches another only through the records of functions made here.
#pragma once

#include <functional>
#include <memory>

#include "bar/bar_services.h"
#include "main/Orbek.h"
#include "settings/settings_services.h"

namespace zolt {

class TAboutBox;
class TBtnBottomDlg;
class TBtnBottomDlg1;
class TBtnRightDlg;
class TForm2;
class TForm3;
class TPasswordDlg;
class TTabbedNotebookDlg1;
class TTabbedNotebookDlg;

// The bar's view of the password prompt.
BarPasswordPrompt PasswordPromptOf(TPasswordDlg& dialog);
// The settings dialog's view of the main window and of the pattern chooser (made on first use).
SettingsDialogServices SettingsServicesOf(TForm1& window,
                                          std::function<TBtnRightDlg&()> patternChooser);

class ProgramWindows {
 public:
  // Makes the main window, with the desktop's services bound to the windows of this owner.
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TForm1& MainWindow() { return *mainWindow_; }
  // Makes the other windows; later calls do nothing.
  void CreateOtherWindows();

  TForm2& Bar();
  TPasswordDlg& Password();
  TBtnBottomDlg& MemoViewer();
  TAboutBox& About();
  TTabbedNotebookDlg& SettingsDialog();
  TBtnRightDlg& PatternChooser();
  TBtnBottomDlg1& ReturnTime();
  TTabbedNotebookDlg1& LanDialog();
  TForm3& Board();

 private:
  MainWindowServices DesktopServices();
  bool keptMemoTold_ = false;  // the start's notice of a kept memo

  // Destroyed in reverse order: the main window last.
  std::unique_ptr<TForm1> mainWindow_;
  std::unique_ptr<TForm2> bar_;
  std::unique_ptr<TPasswordDlg> password_;
  std::unique_ptr<TBtnBottomDlg> memoViewer_;
  std::unique_ptr<TAboutBox> about_;
  std::unique_ptr<TTabbedNotebookDlg> settingsDialog_;
  std::unique_ptr<TBtnRightDlg> patternChooser_;
  std::unique_ptr<TBtnBottomDlg1> returnTime_;
  std::unique_ptr<TTabbedNotebookDlg1> lanDialog_;
  std::unique_ptr<TForm3> board_;
};

}  // namespace zolt
