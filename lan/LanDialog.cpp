#include "lan/LanDialog.h"

#include <sys/stat.h>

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
#include "widgets/MessageBoxQt.h"
#include "widgets/TextFields.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

constexpr int kRemotePage = 1;
// Help context of each page.
constexpr int kHelpContexts[] = {9000, 9000};
constexpr int kComboItemHeight = 18;
// How long the chooser waits for the directory it would open on to answer.
constexpr int kDirectoryAnswerMs = 1500;

const std::string& ChangeFailedText() {
  static const std::string text = Sjis("行先は変更できませんでした");
  return text;
}

// The first line as it stands, then the line naming the cause, or the usual advice.
std::string FailureText(const std::string& firstLine, const PresenceFailure& failure) {
  const std::string advice = PresenceAdviceLine(failure);
  return firstLine + "\r" +
         (advice.empty() ? Sjis("フォローミーＤＩＲを設定し直してください") : advice);
}

std::string NotAnsweringText(const std::string& path) {
  return MessageNaming(Sjis("%s が応答しません"), path);
}

const std::string& NoFileQuestion() {
  static const std::string text = Sjis(
      "指定されたディレクトリにフォローミーファイルが存在しません\r"
      "新規にフォローミーファイルを作成しますか？");
  return text;
}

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
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!startDir.empty()) dialog.setDirectory(QString::fromStdString(NativePath(startDir)));
  // Without CaseSensitive the filter also shows "FOLLOWME.DAT" and "followme.dat".
  dialog.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
  dialog.setNameFilter(UiText("フォローミーデータ (FollowMe.dat)"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return SjisPath(dialog.selectedFiles().first().toStdString());
}

std::string EditText(const QLineEdit* edit) {
  return SjisFromQString(edit->text());
}

}  // namespace

std::string ComboBoxText(const QComboBox* box) {
  const int index = box->currentIndex();
  if (index >= 0 && box->currentText() == box->itemText(index)) {
    const QByteArray bytes = box->itemData(index).toByteArray();
    return bytes.toStdString();
  }
  return SjisFromQString(box->currentText());
}

void SetComboBoxItems(QComboBox* box, const TextLines& items) {
  box->clear();
  for (const std::string& item : items) {
    box->addItem(QStringFromSjis(item), QByteArray::fromStdString(item));
  }
}

LanDialog::LanDialog(LanDialogServices services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LanDialog>()), services_(std::move(services)) {
  ui_->setupUi(this);
  SetNote1 = ui_->SetNote1;
  LanOperate1 = ui_->LanOperate1;
  FollowMeDir1 = ui_->FollowMeDir1;
  FollowMeEdit1 = ui_->FollowMeEdit1;
  Label1 = ui_->Label1;
  LanHdlEdit1 = ui_->LanHdlEdit1;
  Label2 = ui_->Label2;
  AGDBox1 = ui_->AGDBox1;
  Label3 = ui_->Label3;
  LanHdlBox1 = ui_->LanHdlBox1;
  Label4 = ui_->Label4;
  RemoteObBox1 = ui_->RemoteObBox1;
  Reiseki1 = ui_->Reiseki1;
  OrbekChg1 = ui_->OrbekChg1;
  DeleteLine1 = ui_->DeleteLine1;
  OKBtn = ui_->OKBtn;
  CancelBtn = ui_->CancelBtn;
  HelpBtn = ui_->HelpBtn;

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
  SetNote1->tabBar()->setFont(tabFont);
  for (QComboBox* box : {AGDBox1, LanHdlBox1, RemoteObBox1}) {
    box->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what counts: completing "AB" to the listed "ABC" would change
    // another user's line.
    box->setCompleter(nullptr);
    box->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: %1px; }")
                           .arg(kComboItemHeight));
  }
  MakeSjisField(*LanHdlEdit1, kMaxHandleBytes);
  MakeSjisField(*FollowMeEdit1, kMaxLineBytes, Kana::AsItIs);
  for (QComboBox* box : {AGDBox1, LanHdlBox1}) MakeSjisField(*box, kMaxLineBytes, Kana::AsItIs);
  MakeSjisField(*RemoteObBox1, kMaxLineBytes);
  // On both pages, above the notebook.
  for (QPushButton* button : {OKBtn, CancelBtn, HelpBtn}) button->raise();

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { RunGuarded(&LanDialog::HelpBtnClick); });
  connect(FollowMeDir1, &QPushButton::clicked, this,
          [this] { RunGuarded(&LanDialog::FollowMeDir1Click); });
  connect(OrbekChg1, &QPushButton::clicked, this,
          [this] { RunGuarded(&LanDialog::OrbekChg1Click); });
  connect(DeleteLine1, &QPushButton::clicked, this,
          [this] { RunGuarded(&LanDialog::DeleteLine1Click); });
  share_ = std::make_unique<ShareWorker>([this](std::function<void()> answer) {
    // Dropped by Qt when the dialog is gone before it arrives.
    QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
  });
  FormCreate();
}

LanDialog::~LanDialog() = default;

template <typename T>
std::optional<T> LanDialog::AwaitOnShare(std::function<T()> work, int waitMs) {
  struct Wait {
    std::optional<T> result;
    QEventLoop* loop = nullptr;
  };
  auto wait = std::make_shared<Wait>();
  share_->Queue([wait, work = std::move(work)]() -> ShareWorker::Outcome {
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
  wait->loop = &loop;
  QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  wait->loop = nullptr;
  return std::move(wait->result);
}

bool LanDialog::AskYesNo(const std::string& text, const std::string& caption) {
  return services_.askYesNo ? services_.askYesNo(text, caption) : AskYesNoBox(text, caption);
}

void LanDialog::RunGuarded(void (LanDialog::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    ShowErrorBox(error, this);
  }
}

void LanDialog::FormCreate() {
  setFixedSize(SetNote1->x() + HelpBtn->x() + HelpBtn->width() + 24,
               SetNote1->y() + HelpBtn->y() + HelpBtn->height() + 24);
  SetNote1->resize(size());
}

void LanDialog::showEvent(QShowEvent* event) {
  SetNote1->setCurrentIndex(kRemotePage);
  QDialog::showEvent(event);
}

void LanDialog::Beep() {
  if (services_.beep) {
    services_.beep();
  } else {
    QApplication::beep();
  }
}

void LanDialog::LAN1Click() {
  FillLanDialog();
  if (exec() != QDialog::Accepted) return;
  Settings& settings = services_.settings();
  settings.Operate = LanOperate1->isChecked();
  settings.FollowMeFile = FollowMeFileIn(EditText(FollowMeEdit1));
  settings.HandleName = CutBytes(EditText(LanHdlEdit1), kMaxHandleBytes);
  if (services_.enableAgdButton) services_.enableAgdButton(settings.Operate);
}

void LanDialog::SetAgdLines(const TextLines& lines) {
  SetComboBoxItems(AGDBox1, lines);
  AGDBox1->setCurrentIndex(lines.empty() ? -1 : 0);
}

void LanDialog::FillHandles() {
  TextLines lines;
  for (int i = 0; i < AGDBox1->count(); ++i) {
    lines.push_back(AGDBox1->itemData(i).toByteArray().toStdString());
  }
  const TextLines handles = HandlesOf(lines);
  SetComboBoxItems(LanHdlBox1, handles);
  LanHdlBox1->setCurrentIndex(handles.empty() ? -1 : 0);
}

void LanDialog::FillLanDialog() {
  const Settings& settings = services_.settings();
  LanOperate1->setChecked(settings.Operate);
  const int filling = ++filling_;
  if (settings.Operate) {
    // The dialog opens at once; the lists fill when the share answers. Unreadable, or a
    // share that does not answer: the lists keep what they held, and the user is told.
    auto answered = std::make_shared<bool>(false);
    const std::string file = settings.FollowMeFile;
    share_->Queue([this, file, filling, answered]() -> ShareWorker::Outcome {
      std::optional<TextLines> lines = ReadPresenceLinesNow(file);
      return {[this, file, filling, answered, lines = std::move(lines)] {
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
    QTimer::singleShot(kShareWaitMs, this, [this, file, filling, answered] {
      if (filling != filling_ || *answered) return;
      *answered = true;  // what comes later is of a share the user was told is silent
      ShowMessage(NotAnsweringText(DirectoryPart(file)));
    });
  }
  FillHandles();
  const TextLines destinations = services_.destinations ? services_.destinations() : TextLines{};
  SetComboBoxItems(RemoteObBox1, destinations);
  // The second destination, as the first is the date line; with fewer, what there is.
  RemoteObBox1->setCurrentIndex(std::min<int>(1, int(destinations.size()) - 1));
  FollowMeEdit1->setText(QStringFromSjis(DirectoryPart(settings.FollowMeFile)));
  LanHdlEdit1->setText(QStringFromSjis(settings.HandleName));
}

void LanDialog::FillHandleList() {
  AGDBox1->setCurrentIndex(AGDBox1->count() > 0 ? 0 : -1);
  AGDBox1->repaint();
  FillHandles();
  LanHdlBox1->repaint();
}

void LanDialog::FollowMeDir1Click() {
  std::string startDir = EditText(FollowMeEdit1);
  if (!startDir.empty()) {
    // The chooser would hang on a directory that does not answer: it is looked at first,
    // off the GUI thread, and a silent one is not opened.
    const std::string native = NativePath(startDir);
    const std::optional<bool> answered = AwaitOnShare<bool>(
        [native] {
          // Any answer will do, "no such directory" as well: the chooser copes with that.
          struct stat st;
          stat(native.c_str(), &st);
          return true;
        },
        kDirectoryAnswerMs);
    if (!answered) {
      ShowMessage(NotAnsweringText(startDir) + Sjis("\r別のディレクトリを選んでください"));
      startDir = SjisPath(QDir::homePath().toStdString());
    }
  }
  const std::optional<std::string> chosen = services_.choosePresenceFile
                                                ? services_.choosePresenceFile(startDir)
                                                : ChoosePresenceFileDialog(startDir);
  if (!chosen) return;
  FollowMeEdit1->setText(QStringFromSjis(DirectoryPart(*chosen)));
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
  if (!written.value_or(false)) {
    Beep();
    ShowMessage(Sjis("ファイルは作成出来ませんでした"));
  }
}

void LanDialog::OrbekChg1Click() {
  const std::string target = ComboBoxText(LanHdlBox1);
  if (target == EditText(LanHdlEdit1)) {
    Beep();
    ShowMessage(Sjis("あなた（リモート先）のハンドルを指定してください"));
    return;
  }
  if (IsBlankHandle(target)) {
    Beep();
    ShowMessage(Sjis("正しい LAN ハンドルを指定してください"));
    return;
  }
  std::optional<ReturnTime> returnTime;
  if (Reiseki1->isChecked()) {
    ReturnTime chosen;
    if (!services_.askReturnTime || !services_.askReturnTime(chosen.hour, chosen.minute)) return;
    returnTime = chosen;
  }
  const std::string line = ComposeRemoteLine(target, ComboBoxText(RemoteObBox1), returnTime);
  const std::string file = FollowMeFileIn(EditText(FollowMeEdit1));
  // Once the dialog has given up, the change must not land later behind the user's back: the
  // job looks at the flag under the lock, just before it writes.
  auto givenUp = std::make_shared<std::atomic<bool>>(false);
  std::optional<RemoteChangeResult> result = AwaitOnShare<RemoteChangeResult>(
      [file, target, line, givenUp] {
        return ChangeRemoteLineNow(file, target, line, PresenceWriteOptions{}.lockWaitMs,
                                   givenUp.get());
      },
      kShareWaitMs);
  *givenUp = true;
  if (!result || result->outcome != RemoteChangeOutcome::Written) {
    PresenceFailure failure = result ? result->failure : PresenceFailure{};
    failure.silent = !result;
    Beep();
    ShowMessage(FailureText(ChangeFailedText(), failure));
    return;
  }
  SetComboBoxItems(AGDBox1, result->lines);
  AGDBox1->setCurrentIndex(int(result->lineIndex));
  AGDBox1->repaint();
}

void LanDialog::DeleteLine1Click() {
  const std::string target = ComboBoxText(LanHdlBox1);
  if (target.empty()) {
    Beep();
    ShowMessage(Sjis("正しい LAN ハンドルを指定してください"));
    return;
  }
  if (!AskYesNo(MessageNaming(Sjis("%s の行をフォローミーファイルから削除しますか？"), target),
                Sjis("行の削除"))) {
    return;
  }
  const std::string file = FollowMeFileIn(EditText(FollowMeEdit1));
  std::optional<RemoteChangeResult> result = AwaitOnShare<RemoteChangeResult>(
      [file, target] { return DeleteRemoteLineNow(file, target); }, kShareWaitMs);
  if (!result || result->outcome != RemoteChangeOutcome::Written) {
    PresenceFailure failure = result ? result->failure : PresenceFailure{};
    failure.silent = !result;
    Beep();
    ShowMessage(FailureText(Sjis("行は削除できませんでした"), failure));
    return;
  }
  SetAgdLines(result->lines);
  FillHandleList();
}

void LanDialog::HelpBtnClick() {
  const int page = std::clamp(SetNote1->currentIndex(), 0, int(std::size(kHelpContexts)) - 1);
  ShowHelpContext(kHelpContexts[page]);
}

}  // namespace zolt
