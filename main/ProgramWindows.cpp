/*
 * Creates the program's windows and connects them through records of functions. Construction makes
 * just the main window; every other window is made by its accessor on first request, whether that
 * comes from the start-up pass or from a callback. The callbacks look windows and settings up when
 * they run, so they see the current state. At the end, a memo that could not be written earlier
 * gets one more attempt before the windows go.
 */
#include "main/ProgramWindows.h"

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "bar/Picload.h"
#include "bar/movebar.h"
#include "core/settings_file.h"
#include "idlemon/idlemon.h"
#include "lan/Agddisp.h"
#include "lan/Lanset.h"
#include "main/Aboutzol.h"
#include "main/HandlerGuard.h"
#include "main/Reiseki.h"
#include "main/TickProbe.h"
#include "memo/Memdsp.h"
#include "memo/Pw.h"
#include "memo/kept_memo.h"
#include "platform/ActiveWindow.h"
#include "platform/DesktopSaver.h"
#include "platform/ScreenSaver.h"
#include "platform/UiText.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "settings/Setting.h"

namespace zolt {
namespace {

std::optional<std::string> ChooseMemoFile(const std::string& startDir) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(UiText("ファイルを開く"));
  // Qt's own dialog is used, so the entry filter and the read-only option below, which stops
  // renaming and deleting, are applied by Qt itself.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(QString::fromStdString(NativePath(startDir)));
  // Memo files are matched without regard to case, as the names the program writes are
  // upper case: the dialog's filter compares without case when CaseSensitive is not set.
  dialog.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
  dialog.setNameFilter(UiText("メモファイル(*.mem)"));
  // A name typed without an extension gets this one: NOTE becomes NOTE.MEM.
  dialog.setDefaultSuffix(QStringLiteral("MEM"));
  // Cancel and an empty selection both give no value; the second test also protects the first()
  // call below.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return SjisPath(dialog.selectedFiles().first().toStdString());
}

}  // namespace

// The functions hold a reference to the dialog, not a copy, so it must outlive every call made
// through the prompt.
BarPasswordPrompt PasswordPromptOf(TPasswordDlg& dialog) {
  BarPasswordPrompt prompt;
  prompt.addStartLine = [&dialog] { dialog.AddStartLine(); };
  prompt.prepare = [&dialog](int interruptCount) { dialog.PreparePrompt(interruptCount); };
  prompt.run = [&dialog] { return dialog.RunPrompt(); };
  prompt.completeWithRightPassword = [&dialog](const std::string& memoDir) {
    return dialog.CompleteWithRightPassword(memoDir);
  };
  return prompt;
}

SettingsDialogServices SettingsServicesOf(TForm1& window,
                                          std::function<TBtnRightDlg&()> patternChooser) {
  SettingsDialogServices services;
  // Gives a snapshot taken at the moment of the call. Changing it does not touch the main window;
  // changes come back through setPhrases and setSettings.
  services.values = [&window] {
    MainWindowValues values;
    values.settings = window.settings;
    values.phrases = window.CurrentPhraseLists();
    values.selection = window.CurrentBoxSelection();
    values.programDir = window.ProgramDir;
    // With no primary screen, screenWidth keeps the value MainWindowValues starts with.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      values.screenWidth = screen->geometry().width();
    }
    return values;
  };
  services.setPhrases = [&window](const PhraseLists& lists, const BoxSelection& selection) {
    window.SetPhraseLists(lists, selection);
  };
  services.setSettings = [&window](const Settings& settings) { window.settings = settings; };
  // Call setSettings first: SwitchIdleHook expects the window's settings to hold the new mode
  // already.
  services.switchIdleHook = [&window](int16_t oldSaverMode, int16_t newSaverMode) {
    window.SwitchIdleHook(oldSaverMode, newSaverMode);
  };
  services.saveSettings = [&window] { window.SaveSettings(); };
  services.applyBarLook = [&window] { window.ApplyBarLook(); };
  services.focusStart = [&window] { window.Start1->setFocus(); };
  // The getter is copied into the function because it is used long after this call has returned.
  // Running it here is what makes the chooser if it does not exist yet.
  services.choosePattern = [patternChooser](const std::string& startDir, std::string& patternFile) {
    return ChoosePatternFile(patternChooser(), startDir, patternFile);
  };
  return services;
}

// The service functions are built before the other window members are constructed. They capture
// this only, and one that reaches another window must not run until this constructor has finished.
ProgramWindows::ProgramWindows() : mainWindow_(std::make_unique<TForm1>(DesktopServices())) {}

ProgramWindows::~ProgramWindows() {
  // A memo a failed write left is never dropped with the program.
  std::string errorText;
  // Tests the pointer instead of calling Password(), which would make a dialog just to ask it. The
  // members are still alive in the destructor body, so the dialog can be used here.
  if (password_ && !password_->KeepUnwrittenMemo(errorText)) {
    ReportOnStandardError(errorText);
  }
}

void ProgramWindows::CreateOtherWindows() {
  // Bar() makes the password dialog on its way, so the Password() call after it finds the dialog
  // already there.
  Bar();
  Password();
  MemoViewer();
  About();
  SettingsDialog();
  PatternChooser();
  ReturnTime();
  LanDialog();
  Board();
  if (keptMemoTold_) return;
  // Set before the lookup, so a start without a kept memo is not checked again either.
  keptMemoTold_ = true;
  if (std::optional<std::string> notice = KeptMemoNotice(ProgramDir())) {
    // The zero timer shows the message from the event loop, after this function has returned. The
    // text is copied because notice is gone by then, and the call is dropped if the main window is
    // destroyed first.
    QTimer::singleShot(0, mainWindow_.get(), [text = *notice] { ShowMessage(text); });
  }
}

TForm2& ProgramWindows::Bar() {
  if (!bar_) {
    bar_ = std::make_unique<TForm2>(PasswordPromptOf(Password()));
    WatchTicksWhenAsked(*bar_);
  }
  return *bar_;
}

TPasswordDlg& ProgramWindows::Password() {
  if (!password_) password_ = std::make_unique<TPasswordDlg>();
  return *password_;
}

TBtnBottomDlg& ProgramWindows::MemoViewer() {
  if (!memoViewer_) memoViewer_ = std::make_unique<TBtnBottomDlg>();
  return *memoViewer_;
}

TAboutBox& ProgramWindows::About() {
  if (!about_) about_ = std::make_unique<TAboutBox>();
  return *about_;
}

TTabbedNotebookDlg& ProgramWindows::SettingsDialog() {
  if (!settingsDialog_)
    settingsDialog_ = std::make_unique<TTabbedNotebookDlg>(
        SettingsServicesOf(MainWindow(), [this]() -> TBtnRightDlg& { return PatternChooser(); }));
  return *settingsDialog_;
}

TBtnRightDlg& ProgramWindows::PatternChooser() {
  if (!patternChooser_) patternChooser_ = std::make_unique<TBtnRightDlg>();
  return *patternChooser_;
}

TBtnBottomDlg1& ProgramWindows::ReturnTime() {
  if (!returnTime_) returnTime_ = std::make_unique<TBtnBottomDlg1>();
  return *returnTime_;
}

TTabbedNotebookDlg1& ProgramWindows::LanDialog() {
  if (!lanDialog_) {
    LanDialogServices services;
    // Hands out a reference to the main window's own settings, so a change made through it takes
    // effect there at once, unlike the settings dialog's snapshot.
    services.settings = [this]() -> Settings& { return MainWindow().settings; };
    services.destinations = [this] { return MainWindow().CurrentPhraseLists().Orbek; };
    services.enableAgdButton = [this](bool enabled) { MainWindow().AGD1->setEnabled(enabled); };
    services.askReturnTime = [this](int16_t& hour, int16_t& minute) {
      // The LAN dialog wants a yes or no, so the dialog result is reduced to whether it was
      // accepted; the main window gets the raw result instead.
      return ReturnTime().AskReturnTime(hour, minute) == QDialog::Accepted;
    };
    lanDialog_ = std::make_unique<TTabbedNotebookDlg1>(std::move(services));
  }
  return *lanDialog_;
}

TForm3& ProgramWindows::Board() {
  if (!board_) {
    BoardServices services;
    services.readPosition = [] { return ReadAgdPosition(ProgramDir()); };
    services.writePosition = [](const AgdPosition& position) {
      WriteAgdPosition(ProgramDir(), position);
    };
    board_ = std::make_unique<TForm3>(std::move(services));
  }
  return *board_;
}

MainWindowServices ProgramWindows::DesktopServices() {
  MainWindowServices services;
  services.idlemon.setStartDelay = [](int16_t delay) { SETSTTDELAY(delay); };
  services.idlemon.decrementCounter = [] { return DECSVCTR(); };
  // The cast keeps the low 16 bits of the process id: 70000 is passed as 4464.
  services.installIdleHook = [] { INSTALLJRPROC(uint16_t(getpid())); };
  services.removeIdleHook = [] { REMOVEJRPROC(); };
  services.isDosBoxActive = [] { return IsDosBoxActive(); };
  services.screenSaverActive = [] { return ScreenSaverActive(); };
  services.setScreenSaverActive = [](bool active) { SetScreenSaverActive(active); };
  services.holdDesktopSaver = [](bool hold) { HoldDesktopSaver(hold); };
  services.askReturnTime = [this](int16_t& hour, int16_t& minute) {
    return ReturnTime().AskReturnTime(hour, minute);
  };
  services.showBar = [this](const BarLook& look, AbsenceParams& params) {
    TForm2& bar = Bar();
    // The look must be set first, since ShowModal returns only after the bar has closed.
    bar.ApplyLook(look);
    bar.ShowModal(params);
  };
  services.chooseMemoFile = ChooseMemoFile;
  services.showMemoFile = [this](const std::string& path) { ShowMemoFile(MemoViewer(), path); };
  services.showAbout = [this] { About().exec(); };
  services.runLanDialog = [this] { LanDialog().LAN1Click(); };
  // The file name is read at each call, so a changed setting applies the next time the board is
  // opened.
  services.showAgdBoard = [this] { Board().ShowBoard(MainWindow().settings.FollowMeFile); };
  services.runSettingsDialog = [this](int16_t& page) { SettingsDialog().RunSettingsDialog(page); };
  return services;
}

}  // namespace zolt
