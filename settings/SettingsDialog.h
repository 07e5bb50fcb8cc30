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

  void FormCreate();
  void SetNote1Change();
  void TabSet1Change(int newTab);
  void BarFont1Click();
  void ClkFont1Click();
  void BarColor1Click();
  void ClkColor1Click();
  void Pattern1Click();
  void Difault1Click();
  void HelpBtnClick();
  void FileDelete1Click();
  void Yes1Click();

  // The directory of the memo files and the pattern chooser, and the pattern file edited.
  std::string DlgDir;
  std::string DlgPatternFile;
  FontDialog FontDialog1;    // bar font
  FontDialog FontDialog2;    // clock font
  ColorDialog ColorDialog1;  // bar colour
  ColorDialog ColorDialog2;  // clock colour
  QMenu* PopupMenu1;
  QAction* Yes1;
  QAction* No1;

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
