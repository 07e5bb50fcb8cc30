// The LAN settings dialog LanDialog: LAN operation, the directory of
// the presence file and the own handle on page "基本設定"; the presence lines and the remote
// destination change on page "リモート設定".
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "core/share_worker.h"
#include "lan/lan_services.h"
#include "platform/text_lines.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace Ui {
class LanDialog;
}

namespace zolt {

class LanDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LanDialog(LanDialogServices services, QWidget* parent = nullptr);
  ~LanDialog() override;

  // The LAN button of the main window (its timer is paused by the caller): fills the
  // dialog, shows it modally, and on OK applies the three settings.
  void LAN1Click();
  void FillLanDialog();
  void FollowMeDir1Click();
  void FillHandleList();
  void OrbekChg1Click();
  // Removes the line of the handle in LanHdlBox1 from the presence file, after a question.
  void DeleteLine1Click();
  void HelpBtnClick();

  QTabWidget* SetNote1;
  QCheckBox* LanOperate1;
  QPushButton* FollowMeDir1;
  QLineEdit* FollowMeEdit1;
  QLabel* Label1;
  QLineEdit* LanHdlEdit1;
  QLabel* Label2;
  QComboBox* AGDBox1;
  QLabel* Label3;
  QComboBox* LanHdlBox1;
  QLabel* Label4;
  QComboBox* RemoteObBox1;
  QCheckBox* Reiseki1;
  QPushButton* OrbekChg1;
  QPushButton* DeleteLine1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void SetAgdLines(const TextLines& lines);
  void FillHandles();
  void Beep();
  // Runs a button's handler; an error that leaves it goes to the standard error box.
  void RunGuarded(void (LanDialog::*handler)());

  // Runs work on the share's worker and waits for it at most waitMs with the event loop
  // going on (painting and timers; input waits); nothing when it did not answer in time.
  template <typename T>
  std::optional<T> AwaitOnShare(std::function<T()> work, int waitMs);
  bool AskYesNo(const std::string& text, const std::string& caption);

  std::unique_ptr<Ui::LanDialog> ui_;
  LanDialogServices services_;
  // Each filling of the dialog reads the file anew; the answer of an earlier one is dropped.
  int filling_ = 0;
  std::unique_ptr<ShareWorker> share_;
};

// The Shift-JIS text of an editable combo box: the bytes of the chosen item when the text is
// that item's, so that a handle read from the file matches byte for byte.
std::string ComboBoxText(const QComboBox* box);
// Items from Shift-JIS texts, each keeping its bytes.
void SetComboBoxItems(QComboBox* box, const TextLines& items);

}  // namespace zolt
