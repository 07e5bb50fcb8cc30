/*
 * Makes the program's windows on first use and wires them together with lambdas. An accessor tests
 * its unique_ptr, builds the object when the pointer is null and returns it, so one window can be
 * asked for while another is being made. When the main window calls showBar, the tray's status is
 * set before the bar runs and put back afterwards. Lines read by the board go to the presence
 * watcher, whose seen function passes lines on to the tray icon. Lambdas that capture this look up
 * windows and settings when called, so they must not outlive the owner.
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
#include <cstdlib>

#include "bar/BarWindow.h"
#include "bar/PatternChooser.h"
#include "core/follow_me.h"
#include "core/settings_file.h"
#include "idlemon/idlemon.h"
#include "lan/LanDialog.h"
#include "lan/PresenceBoard.h"
#include "lan/PresenceWatcher.h"
#include "main/AboutBox.h"
#include "main/HandlerGuard.h"
#include "main/ReturnTimeDialog.h"
#include "main/TickProbe.h"
#include "main/TrayIcon.h"
#include "main/absence_start.h"
#include "memo/MemoViewer.h"
#include "memo/PasswordPrompt.h"
#include "memo/kept_memo.h"
#include "platform/ActiveWindow.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopSaver.h"
#include "platform/ScreenSaver.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "settings/SettingsDialog.h"
#include "widgets/FileDialogFit.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

// Runs the file dialog and gives the chosen memo file, or an empty optional when it is cancelled.
// Paths change form at both ends: startDir passes through NativePath on its way to Qt, and Qt's
// answer through SjisPath on its way back.
std::optional<std::string> ChooseMemoFile(const std::string& startDir) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(UiText("ファイルを開く"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(QString::fromStdString(NativePath(startDir)));
  // Memo files are matched without regard to case, as the names the program writes are
  // upper case: the dialog's filter compares without case when CaseSensitive is not set.
  dialog.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
  dialog.setNameFilter(UiText("メモファイル(*.mem)"));
  // A name typed without a dot gets this suffix: SMITH is taken as SMITH.MEM.
  dialog.setDefaultSuffix(QStringLiteral("MEM"));
  FitFileDialogToTexts(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return SjisPath(dialog.selectedFiles().first().toStdString());
}

}  // namespace

// The lambdas hold dialog by reference, so it has to be alive whenever one of them is called.
BarPasswordPrompt PasswordPromptOf(PasswordPrompt& dialog) {
  BarPasswordPrompt prompt;
  prompt.addStartLine = [&dialog] { dialog.AddStartLine(); };
  prompt.prepare = [&dialog](int interruptCount) { dialog.PreparePrompt(interruptCount); };
  prompt.run = [&dialog] { return dialog.RunPrompt(); };
  prompt.completeWithRightPassword = [&dialog](const std::string& memoDir) {
    return dialog.CompleteWithRightPassword(memoDir);
  };
  return prompt;
}

// The lambdas hold window by reference, so it must outlive their use. patternChooser is a
// function, called when a pattern is to be chosen, so building this record does not build the
// chooser.
SettingsDialogServices SettingsServicesOf(MainWindow& window,
                                          std::function<PatternChooser&()> patternChooser) {
  SettingsDialogServices services;
  // Collects the state afresh at each call. Without a primary screen, screenWidth keeps the value
  // it was constructed with.
  services.values = [&window] {
    MainWindowValues values;
    values.settings = window.settings;
    values.phrases = window.CurrentPhraseLists();
    values.selection = window.CurrentBoxSelection();
    values.programDir = window.ProgramDir;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      values.screenWidth = screen->geometry().width();
    }
    return values;
  };
  services.setPhrases = [&window](const PhraseLists& lists, const BoxSelection& selection) {
    window.SetPhraseLists(lists, selection);
  };
  services.setSettings = [&window](const Settings& settings) { window.settings = settings; };
  services.switchIdleHook = [&window](int16_t oldSaverMode, int16_t newSaverMode) {
    window.SwitchIdleHook(oldSaverMode, newSaverMode);
  };
  services.saveSettings = [&window] { window.SaveSettings(); };
  services.applyBarLook = [&window] { window.ApplyBarLook(); };
  services.focusStart = [&window] { window.startButton->setFocus(); };
  services.choosePattern = [patternChooser](const std::string& startDir, std::string& patternFile) {
    return ChoosePatternFile(patternChooser(), startDir, patternFile);
  };
  return services;
}

namespace {
// The owner that the exit handler works on. std::atexit takes a plain function without arguments,
// so KeepMemoAtExit has no other way to reach the object; null means there is no owner to ask.
ProgramWindows* windowsAtExit = nullptr;
}  // namespace

// DesktopServices() runs before mainWindow_ and the other window pointers exist. That works
// because it just stores lambdas; those that use this must not be called while MainWindow is being
// constructed.
ProgramWindows::ProgramWindows() : mainWindow_(std::make_unique<MainWindow>(DesktopServices())) {}

// The members still exist while this body runs, so the password prompt can be asked for its memo.
// Clearing windowsAtExit keeps the exit handler from using a destroyed owner; the comparison
// leaves the pointer alone when another owner has taken it over.
ProgramWindows::~ProgramWindows() {
  KeepMemoAtEnd(false);
  if (windowsAtExit == this) windowsAtExit = nullptr;
}

void ProgramWindows::KeepMemoAtEnd(bool atExit) {
  // A visitor's memo is never dropped with the program.
  if (!password_) return;
  std::string errorText;
  const bool kept = atExit ? password_->KeepUnwrittenMemoAtExit(ProgramDir(), errorText)
                           : password_->KeepUnwrittenMemo(ProgramDir(), errorText);
  // Standard error, because no message window can be relied on this late: at exit the X server may
  // be gone.
  if (!kept) ReportOnStandardError(errorText);
}

void ProgramWindows::KeepMemoAtExit() {
  if (windowsAtExit) windowsAtExit->KeepMemoAtEnd(true);
}

// Two objects are made out of the listed order: bar() makes the password prompt first, because the
// bar's record refers to it, and CreateTrayIcon() makes the presence watcher if nothing has asked
// for it before.
void ProgramWindows::CreateOtherWindows() {
  bar();
  passwordPrompt();
  memoViewer();
  aboutBox();
  settingsDialog();
  patternChooser();
  returnTimeDialog();
  lanDialog();
  presenceBoard();
  CreateTrayIcon();
  if (keptMemoTold_) return;
  keptMemoTold_ = true;
  if (std::optional<std::string> notice = KeptMemoNotice(ProgramDir())) {
    // A delay of 0 puts the message off until the event loop runs, so this function returns first.
    // The text is copied because notice is gone by then, and the timer is dropped if the main
    // window is destroyed earlier.
    QTimer::singleShot(0, mainWindow_.get(), [text = *notice] { ShowMessage(text); });
  }
}

BarWindow& ProgramWindows::bar() {
  if (!bar_) {
    bar_ = std::make_unique<BarWindow>(PasswordPromptOf(passwordPrompt()));
    if (mainWindow_) bar_->setWindowIcon(mainWindow_->windowIcon());  // the program's icon
    WatchTicksWhenAsked(*bar_);
  }
  return *bar_;
}

PasswordPrompt& ProgramWindows::passwordPrompt() {
  if (!password_) {
    password_ = std::make_unique<PasswordPrompt>();
    // Qt ends the process with exit() when the X server goes away: the memo is kept then too.
    static const bool registered = std::atexit(KeepMemoAtExit) == 0;
    // The static registers the handler once per process; an owner that makes its prompt later
    // takes over windowsAtExit. If registration failed, the pointer stays null and keeping the
    // memo is left to the destructor.
    if (registered) windowsAtExit = this;
  }
  return *password_;
}

MemoViewer& ProgramWindows::memoViewer() {
  if (!memoViewer_) memoViewer_ = std::make_unique<MemoViewer>();
  return *memoViewer_;
}

AboutBox& ProgramWindows::aboutBox() {
  if (!about_) about_ = std::make_unique<AboutBox>();
  return *about_;
}

SettingsDialog& ProgramWindows::settingsDialog() {
  if (!settingsDialog_)
    settingsDialog_ = std::make_unique<SettingsDialog>(
        SettingsServicesOf(mainWindow(), [this]() -> PatternChooser& { return patternChooser(); }));
  return *settingsDialog_;
}

PatternChooser& ProgramWindows::patternChooser() {
  if (!patternChooser_) patternChooser_ = std::make_unique<PatternChooser>();
  return *patternChooser_;
}

ReturnTimeDialog& ProgramWindows::returnTimeDialog() {
  if (!returnTime_) returnTime_ = std::make_unique<ReturnTimeDialog>();
  return *returnTime_;
}

LanDialog& ProgramWindows::lanDialog() {
  if (!lanDialog_) {
    LanDialogServices services;
    // Returns a reference, so changes made through it go straight into the main window's settings,
    // which saveSettings then saves.
    services.settings = [this]() -> Settings& { return mainWindow().settings; };
    services.destinations = [this] { return mainWindow().CurrentPhraseLists().Orbek; };
    services.enableAgdButton = [this](bool enabled) {
      mainWindow().agdButton->setEnabled(enabled);
    };
    services.saveSettings = [this] { mainWindow().SaveSettings(); };
    services.askReturnTime = [this](int16_t& hour, int16_t& minute) {
      return returnTimeDialog().AskReturnTime(hour, minute) == QDialog::Accepted;
    };
    lanDialog_ = std::make_unique<LanDialog>(std::move(services));
  }
  return *lanDialog_;
}

PresenceBoard& ProgramWindows::presenceBoard() {
  if (!board_) {
    BoardServices services;
    services.readPosition = [] { return ReadAgdPosition(ProgramDir()); };
    services.writePosition = [](const AgdPosition& position) {
      WriteAgdPosition(ProgramDir(), position);
    };
    services.readOrder = [] { return ReadBoardOrder(ProgramDir()); };
    services.writeOrder = [](const BoardOrder& order) { WriteBoardOrder(ProgramDir(), order); };
    // The watches belong to the watcher, so the board and the tray menu work on the same list.
    // Calling presenceWatcher() inside the lambdas makes the watcher at the first such call if it
    // does not exist yet.
    services.isWatched = [this](const std::string& handle) {
      return presenceWatcher().Watches(handle);
    };
    services.setWatched = [this](const std::string& handle, bool watched) {
      presenceWatcher().SetWatched(handle, watched);
    };
    services.keepsWatches = [this] { return presenceWatcher().Keeps(); };
    services.setKeepsWatches = [this](bool keep) { presenceWatcher().SetKeeps(keep); };
    services.linesRead = [this](const TextLines& lines) { presenceWatcher().TakeLines(lines); };
    board_ = std::make_unique<PresenceBoard>(std::move(services));
  }
  return *board_;
}

PresenceWatcher& ProgramWindows::presenceWatcher() {
  if (!watcher_) {
    WatcherServices services;
    services.readWatches = [] { return ReadWatchedColleagues(ProgramDir()); };
    services.writeWatches = [](const WatchedColleagues& watch) {
      WriteWatchedColleagues(ProgramDir(), watch);
    };
    // The settings are read at call time, so a changed path reaches the next call. With Operate
    // off the answer is no path at all, which differs from an empty FollowMeFile.
    services.presenceFile = [this]() -> std::optional<std::string> {
      const Settings& settings = mainWindow().settings;
      if (!settings.Operate) return std::nullopt;
      return settings.FollowMeFile;
    };
    services.tell = [this](const std::string&, const std::string& notice) { TellReturn(notice); };
    // The watcher is made before the tray icon, whose constructor takes it, so tray_ can still be
    // null here.
    services.seen = [this](const TextLines& lines) {
      if (tray_) tray_->SetOffice(lines);
    };
    watcher_ = std::make_unique<PresenceWatcher>(std::move(services));
  }
  return *watcher_;
}

// Show gets two callbacks: the first opens the board, the second hands the text to the tray icon.
// The second holds its own copy of notice, as it may run after this function has returned.
void ProgramWindows::TellReturn(const std::string& notice) {
  if (!notices_) notices_ = std::make_unique<DesktopNotifications>();
  notices_->Show(
      QStringFromSjis(notice), UiText("AGD表示"),
      [this] {
        // The notice's action opens the board, unless a window that must be answered is up.
        if (QApplication::activeModalWidget()) return;
        Guarded([this] { mainWindow().onAgdClicked(); })();
      },
      [this, notice] {
        if (tray_) tray_->TellWithoutService(notice);
      });
}

// Needs the main window to exist, because the TrayIcon constructor already calls destinations to
// fill its menu. Guarded(...)() wraps a handler and calls the wrapper at once.
void ProgramWindows::CreateTrayIcon() {
  if (tray_) return;
  TrayActions actions;
  actions.start = [this] { Guarded([this] { mainWindow().onStartClicked(); })(); };
  actions.startWith = [this](int index) {
    Guarded([this, index] {
      MainWindow& window = mainWindow();
      // The index comes from a menu filled earlier, and the list may have become shorter since:
      // index 3 with 3 entries left stops here instead of clearing the selection and starting.
      if (index >= window.destinationBox->count()) return;
      window.destinationBox->setCurrentIndex(index);
      window.onStartClicked();
    })();
  };
  actions.destinations = [this] { return mainWindow().CurrentPhraseLists().Orbek; };
  actions.lanOperation = [this] { return mainWindow().settings.Operate; };
  actions.showBoard = [this] { Guarded([this] { mainWindow().onAgdClicked(); })(); };
  actions.showSettings = [this] { Guarded([this] { mainWindow().onSettingsClicked(); })(); };
  actions.showLanSettings = [this] { Guarded([this] { mainWindow().onLanClicked(); })(); };
  actions.quit = [this] { mainWindow().close(); };
  actions.bringToFront = [this] { mainWindow().ShowFromOtherStart(); };
  actions.busy = [] { return QApplication::activeModalWidget() != nullptr; };
  tray_ = std::make_unique<TrayIcon>(std::move(actions), presenceWatcher());
  tray_->SetShown(mainWindow().settings.TrayIcon);
}

MainWindowServices ProgramWindows::DesktopServices() {
  MainWindowServices services;
  services.idlemon.setStartDelay = [](int16_t delay) { SETSTTDELAY(delay); };
  services.idlemon.decrementCounter = [] { return DECSVCTR(); };
  // The process id is cut to its low 16 bits: 70000 is passed as 4464.
  services.installIdleHook = [] { INSTALLJRPROC(uint16_t(getpid())); };
  services.removeIdleHook = [] { REMOVEJRPROC(); };
  services.isDosBoxActive = [] { return IsDosBoxActive(); };
  services.screenSaverActive = [] { return ScreenSaverActive(); };
  services.setScreenSaverActive = [](bool active) { SetScreenSaverActive(active); };
  services.holdDesktopSaver = [](bool hold) { HoldDesktopSaver(hold); };
  services.askReturnTime = [this](int16_t& hour, int16_t& minute) {
    return returnTimeDialog().AskReturnTime(hour, minute);
  };
  // The tray's status is worked out before ShowModal, which gets params as a changeable reference.
  // A set SaverFlag gives the paused status; otherwise destination, mode and return time make up
  // the text. The status goes back to present when ShowModal returns, so the absence shows for as
  // long as that call lasts.
  services.showBar = [this](const BarLook& look, AbsenceParams& params) {
    BarWindow& window = bar();
    window.ApplyLook(look);
    if (tray_) {
      tray_->SetOwnStatus(params.SaverFlag
                              ? PausedStatus()
                              : StartPresenceStatus(params.DestText, params.DspMode,
                                                    params.ReturnHour, params.ReturnMinute));
    }
    window.ShowModal(params);
    if (tray_) tray_->SetOwnStatus(PresentStatus());
  };
  services.chooseMemoFile = ChooseMemoFile;
  services.showMemoFile = [this](const std::string& path) { ShowMemoFile(memoViewer(), path); };
  services.showAbout = [this] { aboutBox().exec(); };
  services.runLanDialog = [this] {
    lanDialog().run();
    // LAN operation or the file may have changed: the watches' reads follow.
    presenceWatcher().Follow();
    // With LAN operation off, the last office count would stay in the tooltip and grow stale, so
    // it is dropped.
    if (tray_ && !mainWindow().settings.Operate) tray_->ClearOffice();
  };
  services.showAgdBoard = [this] { presenceBoard().ShowBoard(mainWindow().settings.FollowMeFile); };
  services.runSettingsDialog = [this](int16_t& page) {
    settingsDialog().RunSettingsDialog(page);
    if (tray_) tray_->SetShown(mainWindow().settings.TrayIcon);
  };
  return services;
}

}  // namespace zolt
