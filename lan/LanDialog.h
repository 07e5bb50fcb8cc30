// The LAN settings dialog: LAN operation, the directory of the presence file and the own
// handle on page "基本設定"; the presence lines and the remote destination change on page
// "リモート設定".
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "core/share_worker.h"
#include "lan/lan_services.h"
#include "lan/presence_list.h"
#include "lan/remote_change.h"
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

// How long the ﾌｫﾛｰﾐｰDIR chooser waits for the typed directory to answer before it opens
// elsewhere.
constexpr int kDirectoryAnswerMs = 1500;

class LanDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LanDialog(LanDialogServices services, QWidget* parent = nullptr);
  ~LanDialog() override;

  // The LAN button of the main window (its timer is paused by the caller): fills the
  // dialog, shows it modally, and on OK applies the three settings.
  void run();
  void FillLanDialog();
  // ﾌｫﾛｰﾐｰDIR: chooses the presence file, loads it, or offers to create it.
  void onFollowMeDirClicked();
  // OK: refused, with a word, while the directory typed for the presence file does not exist.
  void onOkClicked();
  void FillHandleList();
  // 行先変更: changes the destination of the handle in targetHandleBox (ChangeRemoteDestination).
  void onChangeDestinationClicked();
  // 行削除: removes the line of the handle in targetHandleBox from the presence file, after a
  // question (DeleteRemoteLine).
  void onDeleteLineClicked();
  void onHelpClicked();

  QTabWidget* pages;
  QCheckBox* lanOperationCheck;
  QPushButton* followMeDirButton;
  QLineEdit* followMeDirField;
  QLabel* handleLabel;
  QLineEdit* handleField;
  QLabel* presenceLinesLabel;
  QComboBox* presenceLinesBox;
  QLabel* targetHandleLabel;
  QComboBox* targetHandleBox;
  QLabel* remoteDestinationLabel;
  QComboBox* remoteDestinationBox;
  QCheckBox* returnTimeCheck;
  QPushButton* changeDestinationButton;
  QPushButton* deleteLineButton;
  QPushButton* okButton;
  QPushButton* cancelButton;
  QPushButton* helpButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The dialog's size: the notebook and the buttons beside it, with a margin.
  void fixSize();
  void SetAgdLines(const TextLines& lines);
  void FillHandles();
  void Beep();
  // What the remote change and the delete ask of the dialog.
  RemoteChangeSteps RemoteSteps();
  // Runs a button's handler; an error that leaves it goes to the standard error box.
  void RunGuarded(void (LanDialog::*handler)());

  // Runs work on the share's worker and waits for it at most waitMs with the event loop
  // going on (painting and timers; input waits); nothing when it did not answer in time.
  template <typename T>
  std::optional<T> AwaitOnShare(std::function<T()> work, int waitMs);
  bool AskYesNo(const std::string& text, const std::string& caption);
  // The directory typed for the presence file, looked at on the share's worker; nothing
  // when the share does not answer in time.
  std::optional<DirectoryLook> LookAtTypedDirectory();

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
