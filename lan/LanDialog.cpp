/*
 * Runs a modal dialog that edits the LAN settings and changes other handles' lines in the presence
 * file. The presence lines box is the dialog's working copy of the file: loads and changes refill
 * it, and the handle list is derived from its items, so the lines must be set before the handles.
 * Button handlers run under RunGuarded, and file work goes through share_ to a worker, whose
 * answers come back as queued events on the GUI thread. Edits stay in the widgets until run() sees
 * OK and copies them into the settings.
 */
#include "lan/LanDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "core/follow_me.h"
#include "lan/presence_list.h"
#include "lan/remote_change.h"
#include "platform/HelpEngine.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "ui_LanDialog.h"
#include "widgets/FileDialogFit.h"
#include "widgets/MessageBoxQt.h"
#include "widgets/TextFields.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

// Zero-based index of the notebook page that is shown at every opening.
constexpr int kRemotePage = 1;
// Help context of each page.
constexpr int kHelpContexts[] = {9000, 9000};
constexpr int kComboItemHeight = 18;

std::string NotAnsweringText(const std::string& path) {
  return MessageNaming(Sjis("%s が応答しません"), path);
}

std::string NoDirectoryText(const std::string& dir) {
  return MessageNaming(Sjis("ディレクトリ %s は存在しません"), dir);
}

// The text is converted on the first call and kept, so the returned reference stays valid for the
// rest of the program.
const std::string& NoFileQuestion() {
  static const std::string text = Sjis(
      "指定されたディレクトリにフォローミーファイルが存在しません\r"
      "新規にフォローミーファイルを作成しますか？");
  return text;
}

// Only Yes gives true; closing the box with Escape counts as No. Plain text keeps Qt from reading
// angle brackets in the text as markup.
bool AskYesNoBox(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, QStringFromSjis(caption), QStringFromSjis(text),
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> ChoosePresenceFileDialog(const std::string& startDir) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(UiText("ファイルを開く"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // AnyFile also accepts a name that does not exist yet, which onFollowMeDirClicked needs for its
  // offer to create the file.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!startDir.empty()) dialog.setDirectory(QString::fromStdString(NativePath(startDir)));
  // Without CaseSensitive the filter also shows "FOLLOWME.DAT" and "followme.dat".
  dialog.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
  dialog.setNameFilter(UiText("フォローミーデータ (FollowMe.dat)"));
  FitFileDialogToTexts(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return SjisPath(dialog.selectedFiles().first().toStdString());
}

std::string EditText(const QLineEdit* edit) {
  return SjisFromQString(edit->text());
}

}  // namespace

// The index alone is not enough, because typing in an editable box leaves currentIndex on the item
// chosen before. With "ABC" chosen and the text edited to "ABD", the index still points at "ABC",
// the texts differ, and the typed text is converted instead.
std::string ComboBoxText(const QComboBox* box) {
  const int index = box->currentIndex();
  if (index >= 0 && box->currentText() == box->itemText(index)) {
    const QByteArray bytes = box->itemData(index).toByteArray();
    return bytes.toStdString();
  }
  return SjisFromQString(box->currentText());
}

// The visible text is a Unicode conversion, while the item data holds the original bytes that
// ComboBoxText and FillHandles read back. Old items go first, so an empty list empties the box.
// Callers choose the current index afterwards.
void SetComboBoxItems(QComboBox* box, const TextLines& items) {
  box->clear();
  for (const std::string& item : items) {
    box->addItem(QStringFromSjis(item), QByteArray::fromStdString(item));
  }
}

LanDialog::LanDialog(LanDialogServices services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LanDialog>()), services_(std::move(services)) {
  ui_->setupUi(this);
  // These public pointers are shortcuts into ui_; they are valid only after setupUi, and the
  // widgets belong to the dialog's Qt object tree.
  pages = ui_->pages;
  lanOperationCheck = ui_->lanOperationCheck;
  followMeDirButton = ui_->followMeDirButton;
  followMeDirField = ui_->followMeDirField;
  handleLabel = ui_->handleLabel;
  handleField = ui_->handleField;
  presenceLinesLabel = ui_->presenceLinesLabel;
  presenceLinesBox = ui_->presenceLinesBox;
  targetHandleLabel = ui_->targetHandleLabel;
  targetHandleBox = ui_->targetHandleBox;
  remoteDestinationLabel = ui_->remoteDestinationLabel;
  remoteDestinationBox = ui_->remoteDestinationBox;
  returnTimeCheck = ui_->returnTimeCheck;
  changeDestinationButton = ui_->changeDestinationButton;
  deleteLineButton = ui_->deleteLineButton;
  okButton = ui_->okButton;
  cancelButton = ui_->cancelButton;
  helpButton = ui_->helpButton;

  // The captions are our own texts; what comes from files is set as plain text below.
  setWindowTitle(UiText("ＬＡＮ対応の設定"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  TellTitleBarButtons(this);
  QFont font(QStringLiteral("System"));
  font.setPixelSize(13);
  setFont(font);
  QFont tabFont(QString::fromUtf8("ＭＳ ゴシック"));
  tabFont.setPixelSize(12);
  pages->tabBar()->setFont(tabFont);
  for (QComboBox* box : {presenceLinesBox, targetHandleBox, remoteDestinationBox}) {
    box->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what counts: completing "AB" to the listed "ABC" would change
    // another user's line.
    box->setCompleter(nullptr);
    box->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: %1px; }")
                           .arg(kComboItemHeight));
  }
  // Handles and the directory are typed in Latin letters first: direct input on focus.
  MakeSjisField(*handleField, kMaxHandleBytes, Kana::Direct);
  MakeSjisField(*followMeDirField, kMaxLineBytes, Kana::Direct);
  MakeSjisField(*presenceLinesBox, kMaxLineBytes, Kana::Direct);
  // The same 8 bytes as the handle field: a longer handle would name no PC's line.
  MakeSjisField(*targetHandleBox, kMaxHandleBytes, Kana::Direct);
  MakeSjisField(*remoteDestinationBox, kMaxLineBytes);
  // On both pages, above the notebook.
  for (QPushButton* button : {okButton, cancelButton, helpButton}) button->raise();

  // Handlers with work of their own go through RunGuarded, because an exception must not travel
  // out of a slot into Qt's event loop.
  connect(okButton, &QPushButton::clicked, this, [this] { RunGuarded(&LanDialog::onOkClicked); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpButton, &QPushButton::clicked, this,
          [this] { RunGuarded(&LanDialog::onHelpClicked); });
  connect(followMeDirButton, &QPushButton::clicked, this,
          [this] { RunGuarded(&LanDialog::onFollowMeDirClicked); });
  connect(changeDestinationButton, &QPushButton::clicked, this,
          [this] { RunGuarded(&LanDialog::onChangeDestinationClicked); });
  connect(deleteLineButton, &QPushButton::clicked, this,
          [this] { RunGuarded(&LanDialog::onDeleteLineClicked); });
  // The worker passes each answer to this function. Queued delivery runs it on the dialog's own
  // thread, so answers may touch widgets and wait state without a lock.
  share_ = std::make_unique<ShareWorker>([this](std::function<void()> answer) {
    // Dropped by Qt when the dialog is gone before it arrives.
    QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
  });
  fixSize();
}

// Defined here because unique_ptr needs the complete Ui::LanDialog to delete it. share_ is
// declared last and so is destroyed first, while the other members still exist.
LanDialog::~LanDialog() = default;

// Turns the worker's asynchronous answer into a blocking call with a local event loop. The loop
// ends by the answer or by the timer, and an empty result means the time ran out. For T = bool, a
// returned false therefore differs from no answer.
template <typename T>
std::optional<T> LanDialog::AwaitOnShare(std::function<T()> work, int waitMs) {
  struct Wait {
    std::optional<T> result;
    QEventLoop* loop = nullptr;
  };
  // Shared ownership, because the work can finish after this function has returned and its answer
  // still looks at the state.
  auto wait = std::make_shared<Wait>();
  share_->Queue([wait, work = std::move(work)]() -> ShareWorker::Outcome {
    // Held by pointer so that copies of the answer closure stay cheap and the value itself is
    // moved only once.
    auto value = std::make_shared<T>(work());
    return {[wait, value] {
              // Late: nobody waits for it any more.
              if (!wait->loop) return;
              wait->result = std::move(*value);
              wait->loop->quit();
            },
            std::nullopt};
  });
  QEventLoop loop;
  // Setting the pointer after queuing is in time: the answer arrives as an event on this thread
  // and cannot run before exec() below.
  wait->loop = &loop;
  // The loop is the timer's context object, so a timer still running when the answer came first is
  // dropped together with the loop.
  QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
  // Holding back user input keeps a second click from starting another handler, or closing the
  // dialog, in the middle of this one.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The loop dies with this call; the null pointer tells a late answer to do nothing.
  wait->loop = nullptr;
  return std::move(wait->result);
}

bool LanDialog::AskYesNo(const std::string& text, const std::string& caption) {
  return services_.askYesNo ? services_.askYesNo(text, caption) : AskYesNoBox(text, caption);
}

// A handler may give up midway by throwing, as onFollowMeDirClicked does; the dialog then stays
// open with whatever the handler had already put into its widgets.
void LanDialog::RunGuarded(void (LanDialog::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    ShowErrorBox(error, this);
  }
}

// The help button marks the lower right corner. With pages at x 0 and the button at x 400, 80
// wide, the width is 0 + 400 + 80 + 24 = 504. The pages then take the whole dialog area.
void LanDialog::fixSize() {
  setFixedSize(pages->x() + helpButton->x() + helpButton->width() + 24,
               pages->y() + helpButton->y() + helpButton->height() + 24);
  pages->resize(size());
}

// The page is chosen before the base class handles the event, so the page left open last time does
// not come back.
void LanDialog::showEvent(QShowEvent* event) {
  pages->setCurrentIndex(kRemotePage);
  QDialog::showEvent(event);
}

void LanDialog::Beep() {
  if (services_.beep) {
    services_.beep();
  } else {
    QApplication::beep();
  }
}

// The widgets are filled before exec(), and the settings are touched only after OK, so Cancel
// leaves them as they were.
void LanDialog::run() {
  FillLanDialog();
  if (exec() != QDialog::Accepted) return;
  Settings& settings = services_.settings();
  settings.Operate = lanOperationCheck->isChecked();
  // The field holds only the directory; FillLanDialog took it from the stored path with
  // DirectoryPart, and the file's path is made from it again here.
  settings.FollowMeFile = FollowMeFileIn(EditText(followMeDirField));
  // The limit counts bytes, not characters: a full-width character takes two bytes in Shift-JIS.
  settings.HandleName = CutWholeChars(EditText(handleField), kMaxHandleBytes);
  if (services_.enableAgdButton) services_.enableAgdButton(settings.Operate);
  // At once, as the settings dialog's OK does: what the user confirmed survives a power cut.
  if (services_.saveSettings) services_.saveSettings();
}

void LanDialog::onOkClicked() {
  // The file is used only with LAN operation on; switching it off needs no directory (a
  // share gone is a reason to do so). A share that does not answer is the user's to judge.
  if (lanOperationCheck->isChecked()) {
    const std::optional<DirectoryLook> look = LookAtTypedDirectory();
    // Three cases: an existing directory and an empty look both go on to accept(); only a definite
    // "does not exist" returns early, which leaves exec() in run() going.
    if (look && !look->exists) {
      Beep();
      ShowMessage(NoDirectoryText(EditText(followMeDirField)));
      followMeDirField->setFocus();
      return;
    }
  }
  accept();
}

// Index -1 means no selection in an empty box. The handle list is not touched here, so callers
// refill it afterwards.
void LanDialog::SetAgdLines(const TextLines& lines) {
  SetComboBoxItems(presenceLinesBox, lines);
  presenceLinesBox->setCurrentIndex(lines.empty() ? -1 : 0);
}

// Reads the lines from the item data, not from the visible text, so the handles keep the bytes
// they have in the file.
void LanDialog::FillHandles() {
  TextLines lines;
  for (int i = 0; i < presenceLinesBox->count(); ++i) {
    lines.push_back(presenceLinesBox->itemData(i).toByteArray().toStdString());
  }
  const TextLines handles = HandlesOf(lines);
  SetComboBoxItems(targetHandleBox, handles);
  targetHandleBox->setCurrentIndex(handles.empty() ? -1 : 0);
}

void LanDialog::FillLanDialog() {
  const Settings& settings = services_.settings();
  lanOperationCheck->setChecked(settings.Operate);
  // Numbers this filling. If the dialog is filled again while read 1 is still out, filling_
  // becomes 2, and the answer and timer of filling 1 find 1 != 2 and do nothing.
  const int filling = ++filling_;
  if (settings.Operate) {
    // The dialog opens at once; the lists fill when the share answers. Unreadable, or a
    // share that does not answer: the lists keep what they held, and the user is told.
    auto answered = std::make_shared<bool>(false);
    // A copy, because the work runs later on the worker and the settings may have changed by then.
    const std::string file = settings.FollowMeFile;
    share_->Queue([this, file, filling, answered]() -> ShareWorker::Outcome {
      std::optional<TextLines> lines = ReadPresenceLinesNow(file);
      return {[this, file, filling, answered, lines = std::move(lines)] {
                // The answer and the timer below share the answered flag: whichever comes first
                // sets it, and the other returns without effect.
                if (filling != filling_ || *answered) return;
                *answered = true;
                if (!lines) {
                  ShowMessage(MessageNaming(Sjis("ファイル %s を読み込めませんでした"), file));
                  return;
                }
                SetAgdLines(*lines);
                FillHandles();
              },
              std::nullopt};
    });
    // With the dialog as context object, the timer's call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(kShareWaitMs, this, [this, file, filling, answered] {
      if (filling != filling_ || *answered) return;
      *answered = true;  // what comes later is of a share the user was told is silent
      ShowMessage(NotAnsweringText(DirectoryPart(file)));
    });
  }
  // Runs before the queued read can answer, so the handles come from the lines already in the box;
  // the answer refills them later. With LAN operation off this is the only filling.
  FillHandles();
  const TextLines destinations = services_.destinations ? services_.destinations() : TextLines{};
  // The index set below is -1 for no destinations, 0 for one and 1 for two or more. The cast to
  // int comes before the subtraction, as an unsigned 0 - 1 would wrap around.
  SetComboBoxItems(remoteDestinationBox, destinations);
  // The second destination, as the first is the date line; with fewer, what there is.
  remoteDestinationBox->setCurrentIndex(std::min<int>(1, int(destinations.size()) - 1));
  followMeDirField->setText(QStringFromSjis(DirectoryPart(settings.FollowMeFile)));
  handleField->setText(QStringFromSjis(settings.HandleName));
}

// Goes back to the first line and rebuilds the handles from the box. repaint() draws at once
// instead of waiting for the event loop, so the lists are current even when a message box follows
// directly.
void LanDialog::FillHandleList() {
  presenceLinesBox->setCurrentIndex(presenceLinesBox->count() > 0 ? 0 : -1);
  presenceLinesBox->repaint();
  FillHandles();
  targetHandleBox->repaint();
}

std::optional<DirectoryLook> LanDialog::LookAtTypedDirectory() {
  // The widget is read here on the GUI thread, and the work gets copies, since widgets must not be
  // touched from the worker.
  const std::string typed = EditText(followMeDirField);
  const std::string home = SjisPath(QDir::homePath().toStdString());
  // Off the GUI thread: a share that does not answer would hang the dialog.
  return AwaitOnShare<DirectoryLook>(
      [typed, home] { return LookAtDirectory(PresenceDirectoryOf(typed), home); },
      kDirectoryAnswerMs);
}

// Goes in stages: find a start directory that answers, let the user choose a file, look it up on
// the worker, then either load it or offer to create it. The settings stay unchanged; only the
// directory field and the lists do change.
void LanDialog::onFollowMeDirClicked() {
  const std::string typed = EditText(followMeDirField);
  const std::optional<DirectoryLook> look = LookAtTypedDirectory();
  std::string startDir;
  if (!look) {
    ShowMessage(NotAnsweringText(typed) + Sjis("\r別のディレクトリを選んでください"));
    startDir = SjisPath(QDir::homePath().toStdString());
  } else {
    if (!look->exists) {
      ShowMessage(NoDirectoryText(typed) +
                  MessageNaming(Sjis("\r%s から選んでください"), look->nearest));
    }
    startDir = look->nearest;
  }
  const std::optional<std::string> chosen = services_.choosePresenceFile
                                                ? services_.choosePresenceFile(startDir)
                                                : ChoosePresenceFileDialog(startDir);
  // Cancelling the chooser leaves the field and the lists as they were.
  if (!chosen) return;
  followMeDirField->setText(QStringFromSjis(DirectoryPart(*chosen)));
  // Carries the whole lookup back in one answer. exists with empty lines means the file is there
  // but could not be read; exists false leads to the creation question.
  struct Found {
    std::string file;
    bool exists = false;
    std::optional<TextLines> lines;
  };
  const std::optional<Found> found = AwaitOnShare<Found>(
      [chosen = *chosen] {
        Found f;
        // "FollowMe.DAT" written by another PC is the file asked for as "FOLLOWME.DAT": the
        // lookup lists the directory, so it is made here, off the GUI thread.
        f.file = PresenceFilePath(chosen);
        f.exists = FileExists(f.file);
        if (f.exists) f.lines = ReadPresenceLinesNow(f.file);
        return f;
      },
      kShareWaitMs);
  // Thrown rather than shown here, so that RunGuarded reports it and the rest of the handler is
  // skipped.
  if (!found) throw ZoltError(NotAnsweringText(DirectoryPart(*chosen)));
  const std::string& file = found->file;
  if (found->exists) {
    if (!found->lines) {
      throw ZoltError(MessageNaming(Sjis("ファイル %s を読み込めませんでした"), file));
    }
    SetAgdLines(*found->lines);
    FillHandleList();
    return;
  }
  if (!AskYesNo(NoFileQuestion(), Sjis("ファイル作成問い合わせ"))) return;
  const TextLines filler{std::string(kFillerLine)};
  SetAgdLines(filler);
  // Every PC of the office writes this file: its mode is left to the umask.
  const std::optional<bool> written = AwaitOnShare<bool>(
      [file, filler] { return WriteTextFile(file, filler, 0666); }, kShareWaitMs);
  FillHandleList();
  // A failed write and one that did not answer in time lead to the same message.
  if (!written.value_or(false)) {
    Beep();
    ShowMessage(Sjis("ファイルは作成出来ませんでした"));
  }
}

// The closures capture this, so the steps must not outlive the dialog; both callers use them only
// for the length of one call. askReturnTime is handed on as it is and may be empty.
RemoteChangeSteps LanDialog::RemoteSteps() {
  RemoteChangeSteps steps;
  steps.beep = [this] { Beep(); };
  steps.askReturnTime = services_.askReturnTime;
  steps.askYesNo = [this](const std::string& text, const std::string& caption) {
    return AskYesNo(text, caption);
  };
  steps.await = [this](std::function<RemoteChangeResult()> work, int waitMs) {
    return AwaitOnShare<RemoteChangeResult>(std::move(work), waitMs);
  };
  return steps;
}

void LanDialog::onChangeDestinationClicked() {
  RemoteChangeRequest request;
  // The directory is taken as typed, so a change works on the file in the field even before OK has
  // stored it.
  request.file = FollowMeFileIn(EditText(followMeDirField));
  request.ownHandle = EditText(handleField);
  request.handle = ComboBoxText(targetHandleBox);
  request.destination = ComboBoxText(remoteDestinationBox);
  request.withReturnTime = returnTimeCheck->isChecked();
  const RemoteChangeResult result = ChangeRemoteDestination(request, RemoteSteps());
  // On any other outcome the lists keep their contents, and nothing further is said here.
  if (result.outcome != RemoteChangeOutcome::Written) return;
  SetComboBoxItems(presenceLinesBox, result.lines);
  // Selects the changed line. The handle box is not refilled, so the handle the user picked stays
  // selected for another change.
  presenceLinesBox->setCurrentIndex(int(result.lineIndex));
  presenceLinesBox->repaint();
}

void LanDialog::onDeleteLineClicked() {
  const RemoteChangeResult result = DeleteRemoteLine(FollowMeFileIn(EditText(followMeDirField)),
                                                     ComboBoxText(targetHandleBox), RemoteSteps());
  if (result.outcome != RemoteChangeOutcome::Written) return;
  // Unlike after a change of destination, the handles are rebuilt too, since the deleted line's
  // handle must leave the list.
  SetAgdLines(result.lines);
  FillHandleList();
}

void LanDialog::onHelpClicked() {
  // QTabWidget gives -1 when it has no current page; the clamp turns that into 0. With two
  // contexts the highest index is 1.
  const int page = std::clamp(pages->currentIndex(), 0, int(std::size(kHelpContexts)) - 1);
  ShowHelpContext(kHelpContexts[page]);
}

}  // namespace zolt
