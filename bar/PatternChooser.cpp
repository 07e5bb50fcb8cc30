/*
 * Lets the user pick a bitmap file as the bar's pattern and see it before accepting.
 * ChoosePatternFile hands the start directory and the current name to the chooser and runs it
 * modally; showing it loads the preview from that name, and a file picked in the nested file
 * dialog replaces both name and preview. The caller's string changes only when the chooser is
 * accepted. File names are held as Shift-JIS strings and converted only where they pass to or from
 * Qt's file dialog.
 */
#include "bar/PatternChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "bar/PatternPicture.h"
#include "bar/pattern_path.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/FileDialogFit.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

QString FileSystemName(const std::string& sjisPath) {
  return QFile::decodeName(QByteArray::fromStdString(NativePath(sjisPath)));
}

std::string SjisFromFileSystemName(const QString& name) {
  return SjisPath(QFile::encodeName(name).toStdString());
}

}  // namespace

PatternChooser::PatternChooser(QWidget* parent) : QDialog(parent) {
  static const QString caption = UiText("パターンの読み込み");
  static const QString chooseText = UiText("選択(&S)");
  setWindowTitle(caption);
  setObjectName("patternChooser");

  pictureBevel = new QFrame(this);
  pictureBevel->setObjectName("pictureBevel");
  pictureBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // The bevel and the picture are siblings, so the label made after it is stacked on top. The
  // bevel spans x 7 to 348 and the label 12 to 341, which leaves the frame visible around the
  // picture.
  pictureBevel->setGeometry(7, 12, 341, 95);

  patternPicture = new QLabel(this);
  patternPicture->setObjectName("patternPicture");
  patternPicture->setGeometry(12, 19, 329, 81);
  // At its own size from the top left; the label cuts it at its edges.
  patternPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  patternPicture->setScaledContents(false);

  chooseButton = new QPushButton(chooseText, this);
  chooseButton->setObjectName("chooseButton");
  chooseButton->setGeometry(367, 12, 89, 33);
  // Push buttons in a dialog are auto-default; without this, Enter would open the file dialog
  // while this button has the focus instead of pressing OK.
  chooseButton->setAutoDefault(false);

  okButton = new QPushButton("OK", this);
  okButton->setObjectName("okButton");
  okButton->setGeometry(367, 53, 89, 33);
  okButton->setDefault(true);

  cancelButton = new QPushButton(UiText("キャンセル"), this);  // as every other Cancel button
  cancelButton->setObjectName("cancelButton");
  cancelButton->setGeometry(367, 91, 89, 33);

  connect(chooseButton, &QPushButton::clicked, this, &PatternChooser::onChooseClicked);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(465, 136);
  TellTitleBarButtons(this);
}

PatternChooser::~PatternChooser() {}

// Built on the first request and then reused; the chooser is its Qt parent and deletes it.
QFileDialog* PatternChooser::fileDialog() {
  if (fileDialog_) return fileDialog_;
  static const QString filter = UiText("ビットマップファイル (*.bmp)");
  fileDialog_ = new QFileDialog(this);
  fileDialog_->setObjectName("fileDialog");
  fileDialog_->setFileMode(QFileDialog::ExistingFile);
  fileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  fileDialog_->setNameFilter(filter);
  fileDialog_->setOption(QFileDialog::DontUseNativeDialog);
  FitFileDialogToTexts(*fileDialog_);
  return fileDialog_;
}

// Returns false and empties the label when the path is empty or the picture can't be loaded, so an
// earlier preview never stays beside a name it doesn't belong to.
bool PatternChooser::LoadPicture(const std::string& path) {
  // A relative name is found where the bar finds it (the program directory, else where the
  // default picture comes with the program).
  const QImage picture =
      path.empty() ? QImage() : LoadPictureFile(PatternPath(path, ProgramDir(), ProgramDataDir()));
  if (picture.isNull()) {
    patternPicture->clear();
    return false;
  }
  patternPicture->setPixmap(QPixmap::fromImage(picture));
  return true;
}

// Ignores the result: an empty or unreadable name on opening just shows no picture, while
// onChooseClicked reports a failure.
void PatternChooser::showPatternPicture() {
  LoadPicture(fileName_);
}

void PatternChooser::showEvent(QShowEvent* event) {
  // The standard icons are read from picture files: done when the chooser is first shown,
  // which comes before its first paint.
  if (okButton->icon().isNull()) {
    chooseButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    okButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  }
  QDialog::showEvent(event);
  showPatternPicture();
}

void PatternChooser::onChooseClicked() {
  QFileDialog* dialog = fileDialog();
  // Set before each run because the dialog is reused and would otherwise stay in the folder last
  // browsed.
  dialog->setDirectory(FileSystemName(startDir_));
  if (dialog->exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty()) return;
  fileName_ = SjisFromFileSystemName(chosen.first());
  if (!LoadPicture(fileName_)) {
    static const std::string message =
        Sjis("指定されたファイルから") + "\r" + Sjis("模様画像を読み込むことは出来ませんでした");
    ShowMessage(message);
  }
}

// The name must be set before exec, since showEvent reads it for the first preview.
bool ChoosePatternFile(PatternChooser& chooser, const std::string& startDir,
                       std::string& patternFile) {
  chooser.SetStartDir(startDir);
  chooser.SetFileName(patternFile);
  CentreOnScreen(chooser);
  if (chooser.exec() != QDialog::Accepted) return false;
  patternFile = chooser.FileName();
  return true;
}

}  // namespace zolt
