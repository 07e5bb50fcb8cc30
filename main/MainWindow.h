// The main window MainWindow: the three phrase boxes, START, the tool buttons, the preview of
// the bar, the idle gauge, and the start and end of every absence.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/absence_params.h"
#include "core/bar_look.h"
#include "core/phrase_file.h"
#include "core/presence_worker.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "main/idle_countdown.h"
#include "platform/text_lines.h"

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTimer;
class QToolButton;
class QWindow;

namespace zolt {

class BevelPanel;
class IdleGauge;

// What the main window asks of the desktop and of the other windows; tests put in fakes.
struct MainWindowServices {
  IdleMonitorCalls idlemon;  // SETSTTDELAY, DECSVCTR
  std::function<void()> installIdleHook;
  std::function<void()> removeIdleHook;
  std::function<bool()> isDosBoxActive;
  std::function<bool()> screenSaverActive;
  std::function<void(bool active)> setScreenSaverActive;
  // Holds the desktop's own screen saver off (true) or lets it go (false).
  std::function<void(bool hold)> holdDesktopSaver;
  // The return-time dialog: writes hour and minute, returns QDialog::Accepted for OK.
  std::function<int(int16_t& hour, int16_t& minute)> askReturnTime;
  // Gives the bar window its look and shows it modally; returns when it has closed.
  std::function<void(const BarLook& look, AbsenceParams& params)> showBar;
  // The memo file chosen in the file dialog (Shift-JIS path), nothing on Cancel.
  std::function<std::optional<std::string>(const std::string& startDir)> chooseMemoFile;
  // Shows a memo file in the viewer.
  std::function<void(const std::string& path)> showMemoFile;
  std::function<void()> showAbout;
  // The settings dialog, opened at page; page is then the one shown when it closed, also
  // when saving the settings failed.
  std::function<void(int16_t& page)> runSettingsDialog;
  // The LAN settings dialog and the AGD board; a call left empty says that the window is
  // not part of the program yet.
  std::function<void()> runLanDialog;
  std::function<void()> showAgdBoard;
};

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Program start: the phrases and settings read, the window placed, the idle hook set.
  void startUp();
  // The window became active: the clock timer runs, the preview is renewed.
  void onActivated();
  // Program end: runs once, from closing the window or from the destructor.
  void shutDown();
  // Once a second: the minimised start, the idle countdown and the preview clock.
  void onClockTick();
  void onStartClicked();
  void StartAbsence(const std::string& header, const std::string& destination,
                    const std::string& footer, bool saverFlag);
  void onMemoClicked();
  void onSettingsClicked();
  void onLanClicked();
  void onAgdClicked();
  void onHelpClicked();
  void onContentsChosen();
  void onKeywordSearchChosen();
  void onHelpOnHelpChosen();
  void onAboutChosen();
  // A second start of the program asked for the window: normal state, in front.
  void ShowFromOtherStart();
  // The session is ending (the session manager's request, SIGTERM, SIGHUP).
  void QueryEndSession();
  // Closes the window for a signal or the session's end: the program end runs as for a
  // close by the user, a refused save going to standard error instead of a box.
  void CloseWithoutUser();

  void ApplyBarLook();
  void ShowPreviewClock(const std::string& text);
  // The idle start switched from one SaverMode to another (startUp: from 0, shutDown:
  // to 0, the settings dialog's OK: old and new): the hook, its delay and the X screen saver.
  // settings.SaverMode must already hold the new mode.
  void SwitchIdleHook(int16_t oldSaverMode, int16_t newSaverMode);
  void SuspendWindowsSaver();
  void RestoreWindowsSaver();
  void SaveSettings();

  // The Shift-JIS text of a phrase box.
  static std::string BoxText(const QComboBox* box);
  PhraseLists CurrentPhraseLists() const;
  // The selected item of each phrase box, -1 for none (also once its text was edited).
  BoxSelection CurrentBoxSelection() const;
  // New items and selections of the three boxes, and the saver phrases.
  void SetPhraseLists(const PhraseLists& lists, const BoxSelection& selection);

  // Program-wide state.
  std::string ProgramDir;
  Settings settings;
  TextLines PhraseLines;
  std::vector<std::string> SaverPhrases;
  int16_t SavedSaverActive = 0;
  int16_t IdleCounter = 0;
  bool IconStartPending = false;
  std::string MiniClockText;
  int16_t ReturnHour = 0;
  int16_t ReturnMinute = 0;
  int16_t SettingsPage = 0;
  AbsenceParams Absence;

  // Controls.
  QFrame* toolBevel;  // around the tool buttons
  QToolButton* memoButton;
  QToolButton* settingsButton;
  QToolButton* lanButton;
  QToolButton* agdButton;
  QToolButton* helpButton;
  QLabel* logoPicture;
  // The "ZOLT" lettering in three layers: shadow, highlight and face.
  QLabel* logoShadowLabel;
  QLabel* logoHighlightLabel;
  QLabel* logoFaceLabel;
  QComboBox* headerBox;
  QPushButton* startButton;
  QComboBox* destinationBox;
  QComboBox* footerBox;
  // The preview of the bar: a bar with its pattern, its text in three layers and its clock.
  BevelPanel* previewPanel;
  BevelPanel* previewBarPanel;
  QLabel* previewPatternPicture;
  QLabel* previewHighlightLabel;
  QLabel* previewShadowLabel;
  QLabel* previewTextLabel;
  BevelPanel* previewClockPanel;
  QLabel* previewClockMeasureLabel;  // hidden: measures the clock's text in its font
  BevelPanel* idleGaugePanel;
  IdleGauge* idleGauge;
  QTimer* clockTimer;
  QMenu* helpMenu;  // opened by the help button
  QAction* contentsAction;
  QAction* keywordSearchAction;
  QAction* helpOnHelpAction;
  QAction* aboutAction;

 Q_SIGNALS:
  // The window has been painted for the first time (the rest of the start-up may follow).
  void FirstPainted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateControls();
  void FocusWindowChanged(QWindow* window);
  void RunWithTimerPaused(const std::function<void()>& window);
  void ShowMainWindowInFront();
  // UpdateFollowMe through the presence worker: waits for the answer at most
  // kPresenceAnswerMs with the windows answering (not while the share is known to be
  // silent), and gives the update up with the message (when showErrors) when none comes.
  void UpdatePresence(const std::string& status, bool showErrors);

  MainWindowServices services_;
  std::unique_ptr<PresenceWorker> presence_;
  bool presenceSilent_ = false;    // an update was given up and has not answered yet
  bool awaitingPresence_ = false;  // in UpdatePresence's wait
  bool destroyed_ = false;
  bool closingWithoutUser_ = false;
  bool inAbsence_ = false;  // the bar is up
  bool everActivated_ = false;
  bool painted_ = false;
  QWindow* lastFocusWindow_ = nullptr;
};

}  // namespace zolt
