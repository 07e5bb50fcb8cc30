// The main window's services on the real desktop: IDLEMON, the X server, and the windows
// created at program start.
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>

#include "bar/movebar.h"
#include "idlemon/idlemon.h"
#include "main/Aboutzol.h"
#include "main/Orbek.h"
#include "main/Reiseki.h"
#include "main/UiText.h"
#include "memo/Memdsp.h"
#include "platform/ActiveWindow.h"
#include "platform/ScreenSaver.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

// Takes and returns paths in the program's own form: NativePath turns the start directory into one
// for Qt, SjisPath turns the choice back. Nothing is returned when the user cancels.
std::optional<std::string> ChooseMemoFile(const std::string& startDir) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(UiText("ファイルを開く"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Keeps the dialog to choosing: no renaming, deleting or new folders from inside it.
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(QString::fromStdString(NativePath(startDir)));
  // Memo files are matched without regard to case, as the names the program writes are
  // upper case: the dialog's filter compares without case when CaseSensitive is not set.
  dialog.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
  dialog.setNameFilter(UiText("メモファイル(*.mem)"));
  // A name typed without an extension gets this one.
  dialog.setDefaultSuffix(QStringLiteral("MEM"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return SjisPath(dialog.selectedFiles().first().toStdString());
}

}  // namespace

// Binds the main window's service calls to the real functions and windows. runSettingsDialog,
// runLanDialog and showAgdBoard are not set here; TForm1 tests each of them before calling it.
MainWindowServices MainWindowServices::Desktop() {
  MainWindowServices services;
  services.idlemon.setStartDelay = [](int16_t delay) { SETSTTDELAY(delay); };
  services.idlemon.decrementCounter = [] { return DECSVCTR(); };
  services.installIdleHook = [] { INSTALLJRPROC(uint16_t(getpid())); };
  services.removeIdleHook = [] { REMOVEJRPROC(); };
  services.isDosBoxActive = [] { return IsDosBoxActive(); };
  services.screenSaverActive = [] { return ScreenSaverActive(); };
  services.setScreenSaverActive = [](bool active) { SetScreenSaverActive(active); };
  // Both arguments are references, so the time entered lands in the caller's variables; TForm1
  // goes on only when the result is 1.
  services.askReturnTime = [](int16_t& hour, int16_t& minute) {
    return AskReturnTime(hour, minute);
  };
  // A bar is created only when Form2() has none. The look is applied before ShowModal, and
  // StartAbsence counts on this call returning only when the absence is over.
  services.showBar = [](const BarLook& look, AbsenceParams& params) {
    TForm2* bar = Form2();
    if (!bar) bar = new TForm2();
    bar->ApplyLook(look);
    bar->ShowModal(params);
  };
  services.chooseMemoFile = ChooseMemoFile;
  services.showMemoFile = [](const std::string& path) {
    TBtnBottomDlg* viewer = BtnBottomDlg();
    if (!viewer) viewer = new TBtnBottomDlg();
    ShowMemoFile(*viewer, path);
  };
  services.showAbout = [] {
    TAboutBox* box = AboutBox();
    if (!box) {
      box = new TAboutBox();
      box->Version->setText(QStringLiteral("Version 1.04"));
    }
    // Blocks until the box is closed, while events go on being handled.
    box->exec();
  };
  return services;
}

}  // namespace zolt
