// The settings dialog SettingsDialog: six pages for the phrase lists and every setting
// but the LAN ones. It works on copies: filled before every showing, applied only with OK.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "settings/CommonDialogs.h"
#include "settings/settings_services.h"
#include "ui_SettingsDialog.h"

class QAction;
class QMenu;

namespace zolt {

class SettingsDialog : public QDialog, public Ui::SettingsDialog {
  Q_OBJECT
 public:
  explicit SettingsDialog(SettingsDialogServices services, QWidget* parent = nullptr);
  ~SettingsDialog() override;

  // Fills the dialog at page, shows it modally and applies it with OK; the main window's
  // timer is stopped meanwhile. page is then the page shown when the dialog closed.
  void RunSettingsDialog(int16_t& page);
  void FillSettingsDialog(const MainWindowValues& values, int16_t page);

  void fixSize();
  void onPageChanged();
  void onPhraseListTabChanged(int newTab);
  void onBarFontClicked();
  void onClockFontClicked();
  void onBarColorClicked();
  void onClockColorClicked();
  void onPatternToggled();
  void onDefaultsClicked();
  void onHelpClicked();
  void onDeleteFilesClicked();
  void onDeleteConfirmed();

  // The directory of the memo files and the pattern chooser, and the pattern file edited.
  std::string DlgDir;
  std::string DlgPatternFile;
  FontDialog barFontDialog;
  FontDialog clockFontDialog;
  ColorDialog barColorDialog;
  ColorDialog clockColorDialog;
  QMenu* deleteMenu;
  QAction* deleteAction;
  QAction* cancelDeleteAction;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplySettingsDialog(const MainWindowValues& before);
  void ListMemoFiles();
  void ShowHelpOfFocus();

  SettingsDialogServices services_;
  // What the memos and the password field were filled with: an unedited one gives back its
  // bytes as they were, even those that have no character.
  PhraseLists filledPhrases_;
  std::string filledPassword_;
  int screenWidth_ = 640;
};

}  // namespace zolt
