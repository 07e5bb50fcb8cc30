/*
 * Runs a modal dialog for the LAN settings and for changing another handle's destination in the
 * presence file. LAN1Click fills the widgets, shows the dialog and copies the three settings back
 * only after OK. AGDBox1 holds the lines last loaded, and LanHdlBox1 is derived from its items, so
 * it is refilled after them. The presence file is read and written through calls that may come
 * back empty, and the handlers treat an empty result as failure.
 */
#include "lan/Lanset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "core/follow_me.h"
#include "lan/background_call.h"
#include "lan/presence_list.h"
#include "lan/remote_change.h"
#include "platform/HelpEngine.h"
#include "platform/MessageBoxQt.h"
#include "platform/TextFields.h"
#include "platform/TitleBar.h"
#include "platform/UiText.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "ui_Lanset.h"

namespace zolt {
namespace {

constexpr int kRemotePage = 1;
// Help context of each page.
constexpr int kHelpContexts[] = {9000, 9000};
constexpr int kComboItemHeight = 18;

const std::string& NoFileQuestion() {
  static const std::string text = Sjis(
      "指定されたディレクトリにフォローミーファイルが存在しません\r"
      "新規にフォローミーファイルを作成しますか？");
  return text;
}

// Closing the box with Escape gives the same result as No. The text format is set to plain because
// Qt would otherwise guess whether the text is markup.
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
  // A name that does not exist yet is accepted too; FollowMeDir1Click then asks whether to create
  // the file.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!startDir.empty()) dialog.setDirectory(QString::fromStdString(NativePath(startDir)));
  // Without CaseSensitive the filter also shows "FOLLOWME.DAT" and "followme.dat".
  dialog.setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
  dialog.setNameFilter(UiText("フォローミーデータ (FollowMe.dat)"));
  // An empty optional stands for both a cancelled dialog and an empty selection, so the caller has
  // one case to test.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return SjisPath(dialog.selectedFiles().first().toStdString());
}

std::string EditText(const QLineEdit* edit) {
  return SjisFromQString(edit->text());
}

}  // namespace

// Compares the texts because currentIndex stays on the old item while the user types. If "ABC" is
// chosen and changed to "AB", the index is still that of "ABC", but the result is the typed "AB".
std::string ComboBoxText(const QComboBox* box) {
  const int index = box->currentIndex();
  if (index >= 0 && box->currentText() == box->itemText(index)) {
    const QByteArray bytes = box->itemData(index).toByteArray();
    return bytes.toStdString();
  }
  return SjisFromQString(box->currentText());
}

// Stores the original bytes beside the converted text, so that reading an item back does not
// depend on a round trip through Unicode.
void SetComboBoxItems(QComboBox* box, const TextLines& items) {
  box->clear();
  for (const std::string& item : items) {
    box->addItem(QStringFromSjis(item), QByteArray::fromStdString(item));
  }
}

TTabbedNotebookDlg1::TTabbedNotebookDlg1(LanDialogServices services, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TTabbedNotebookDlg1>()),
      services_(std::move(services)) {
  ui_->setupUi(this);
  // Taken only after setupUi has created the widgets; the dialog's object tree owns them, not
  // these pointers.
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

  // OK and Cancel only end exec(); the values are read from the widgets afterwards, in LAN1Click.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this,
          [this] { RunGuarded(&TTabbedNotebookDlg1::HelpBtnClick); });
  connect(FollowMeDir1, &QPushButton::clicked, this,
          [this] { RunGuarded(&TTabbedNotebookDlg1::FollowMeDir1Click); });
  connect(OrbekChg1, &QPushButton::clicked, this,
          [this] { RunGuarded(&TTabbedNotebookDlg1::OrbekChg1Click); });
  // Comes after setupUi, because it computes the dialog's size from the positions of widgets
  // already laid out.
  FormCreate();
}

// Placed where Ui::TTabbedNotebookDlg1 is complete, as the unique_ptr in the class needs it for
// deletion.
TTabbedNotebookDlg1::~TTabbedNotebookDlg1() = default;

// Keeps exceptions from leaving a slot, which Qt's event loop does not support. The dialog stays
// open after the error box.
void TTabbedNotebookDlg1::RunGuarded(void (TTabbedNotebookDlg1::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    ShowErrorBox(error, this);
  }
}

// Size from the help button's far corner plus a margin of 24. With SetNote1 at y 0 and the button
// at y 90, 30 high, the height is 0 + 90 + 30 + 24 = 144.
void TTabbedNotebookDlg1::FormCreate() {
  setFixedSize(SetNote1->x() + HelpBtn->x() + HelpBtn->width() + 24,
               SetNote1->y() + HelpBtn->y() + HelpBtn->height() + 24);
  SetNote1->resize(size());
}

void TTabbedNotebookDlg1::showEvent(QShowEvent* event) {
  // Done at every showing, so the page does not depend on where the user left the notebook.
  SetNote1->setCurrentIndex(kRemotePage);
  QDialog::showEvent(event);
}

void TTabbedNotebookDlg1::Beep() {
  if (services_.beep) {
    services_.beep();
  } else {
    QApplication::beep();
  }
}

void TTabbedNotebookDlg1::LAN1Click() {
  FillLanDialog();
  if (exec() != QDialog::Accepted) return;
  // A reference to the live settings: the assignments below take effect directly, and none is
  // reached after Cancel.
  Settings& settings = services_.settings();
  settings.Operate = LanOperate1->isChecked();
  settings.FollowMeFile = FollowMeFileIn(EditText(FollowMeEdit1));
  settings.HandleName = CutBytes(EditText(LanHdlEdit1), kMaxHandleBytes);
  // The hook is optional; when set, it gets the new state at once.
  if (services_.enableAgdButton) services_.enableAgdButton(settings.Operate);
}

// An empty list needs index -1, as there is no item 0 to select. LanHdlBox1 still shows the old
// handles until FillHandles runs.
void TTabbedNotebookDlg1::SetAgdLines(const TextLines& lines) {
  SetComboBoxItems(AGDBox1, lines);
  AGDBox1->setCurrentIndex(lines.empty() ? -1 : 0);
}

// Works from the bytes kept with the items of AGDBox1, so a handle offered here matches its line
// in the file exactly.
void TTabbedNotebookDlg1::FillHandles() {
  TextLines lines;
  for (int i = 0; i < AGDBox1->count(); ++i) {
    lines.push_back(AGDBox1->itemData(i).toByteArray().toStdString());
  }
  const TextLines handles = HandlesOf(lines);
  SetComboBoxItems(LanHdlBox1, handles);
  LanHdlBox1->setCurrentIndex(handles.empty() ? -1 : 0);
}

void TTabbedNotebookDlg1::FillLanDialog() {
  const Settings& settings = services_.settings();
  LanOperate1->setChecked(settings.Operate);
  if (settings.Operate) {
    // Unreadable, or a share that does not answer: the list keeps what it held.
    if (std::optional<TextLines> lines = ReadPresenceLines(settings.FollowMeFile)) {
      // An empty file that was read still counts as a result and clears the box; only a failed
      // read leaves the old lines.
      SetAgdLines(*lines);
    }
  }
  // Runs in every case, so the handles match whatever AGDBox1 holds now, whether new lines or the
  // earlier ones.
  FillHandles();
  const TextLines destinations = services_.destinations ? services_.destinations() : TextLines{};
  // The index below follows the number of items: 0 items give -1, 1 gives 0, 5 give 1.
  SetComboBoxItems(RemoteObBox1, destinations);
  // The second destination, as the first is the date line; with fewer, what there is.
  RemoteObBox1->setCurrentIndex(std::min<int>(1, int(destinations.size()) - 1));
  // Only the directory is shown for editing; LAN1Click makes the full path from it again.
  FollowMeEdit1->setText(QStringFromSjis(DirectoryPart(settings.FollowMeFile)));
  LanHdlEdit1->setText(QStringFromSjis(settings.HandleName));
}

// Selects the first line and rebuilds the handles. The direct repaints show the new lists even if
// the handler goes on to open a message box.
void TTabbedNotebookDlg1::FillHandleList() {
  AGDBox1->setCurrentIndex(AGDBox1->count() > 0 ? 0 : -1);
  AGDBox1->repaint();
  FillHandles();
  LanHdlBox1->repaint();
}

// The typed directory is where the chooser starts. An existing file is loaded into the lists; for
// one that does not exist, the user is asked first, and after Yes it is created with a single
// filler line.
void TTabbedNotebookDlg1::FollowMeDir1Click() {
  const std::string startDir = EditText(FollowMeEdit1);
  const std::optional<std::string> chosen = services_.choosePresenceFile
                                                ? services_.choosePresenceFile(startDir)
                                                : ChoosePresenceFileDialog(startDir);
  if (!chosen) return;
  FollowMeEdit1->setText(QStringFromSjis(DirectoryPart(*chosen)));
  // "FollowMe.DAT" written by another PC is the file asked for as "FOLLOWME.DAT".
  const std::string file = PresenceFilePath(*chosen);
  if (FileExists(file)) {
    std::optional<TextLines> lines = ReadPresenceLines(file);
    if (!lines) {
      // Leaves the handler through RunGuarded, which shows the text; the lists keep their former
      // contents.
      throw ZoltError(MessageNaming(Sjis("ファイル %s を読み込めませんでした"), file));
    }
    SetAgdLines(*lines);
    FillHandleList();
    return;
  }
  const std::string caption = Sjis("ファイル作成問い合わせ");
  const bool create = services_.askYesNo ? services_.askYesNo(NoFileQuestion(), caption)
                                         : AskYesNoBox(NoFileQuestion(), caption);
  if (!create) return;
  const TextLines filler{std::string(kFillerLine)};
  SetAgdLines(filler);
  // Every PC of the office writes this file: its mode is left to the umask.
  const std::optional<bool> written =
      RunBounded<bool>([file, filler] { return WriteTextFile(file, filler, 0666); }, kShareWaitMs);
  FillHandleList();
  // An empty result, when the write did not finish within the wait, is reported like a write that
  // failed.
  if (!written.value_or(false)) {
    Beep();
    ShowMessage(Sjis("ファイルは作成出来ませんでした"));
  }
}

// Checks the target before asking for a return time, so the user does not enter a time for a
// change that is then refused.
void TTabbedNotebookDlg1::OrbekChg1Click() {
  const std::string target = ComboBoxText(LanHdlBox1);
  // The comparison uses the handle field as it stands in the dialog, not the stored setting. If
  // both are empty, this test already matches and its message is the one shown.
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
  // Stays empty when the box is not ticked, and the line is then composed without a return time.
  std::optional<ReturnTime> returnTime;
  if (Reiseki1->isChecked()) {
    ReturnTime chosen;
    // No time chosen, or no way to ask for one, abandons the whole change before the file is
    // touched.
    if (!services_.askReturnTime || !services_.askReturnTime(chosen.hour, chosen.minute)) return;
    returnTime = chosen;
  }
  const std::string line = ComposeRemoteLine(target, ComboBoxText(RemoteObBox1), returnTime);
  // Every outcome but Written ends in the same message and leaves AGDBox1 unchanged.
  const RemoteChangeResult result =
      ChangeRemoteLine(FollowMeFileIn(EditText(FollowMeEdit1)), target, line, kShareWaitMs);
  if (result.outcome != RemoteChangeOutcome::Written) {
    Beep();
    ShowMessage(Sjis("行先は変更できませんでした\rフォローミーＤＩＲを設定し直してください"));
    return;
  }
  SetComboBoxItems(AGDBox1, result.lines);
  // Moves the selection to the line just changed. LanHdlBox1 is left alone, so its chosen handle
  // remains.
  AGDBox1->setCurrentIndex(int(result.lineIndex));
  AGDBox1->repaint();
}

void TTabbedNotebookDlg1::HelpBtnClick() {
  // A notebook without a current page reports -1, which becomes 0; the upper bound is 2 - 1 = 1,
  // so the array is not read past its end.
  const int page = std::clamp(SetNote1->currentIndex(), 0, int(std::size(kHelpContexts)) - 1);
  ShowHelpContext(kHelpContexts[page]);
}

}  // namespace zolt
