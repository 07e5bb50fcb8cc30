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
  setObjectName("BtnRightDlg");

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(7, 12, 341, 95);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(12, 19, 329, 81);
  // At its own size from the top left; the label cuts it at its edges.
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setScaledContents(false);

  PicLoadBtn1 = new QPushButton(chooseText, this);
  PicLoadBtn1->setObjectName("PicLoadBtn1");
  PicLoadBtn1->setGeometry(367, 12, 89, 33);
  PicLoadBtn1->setAutoDefault(false);

  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(367, 53, 89, 33);
  OKBtn->setDefault(true);

  CancelBtn = new QPushButton(UiText("キャンセル"), this);  // as every other Cancel button
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(367, 91, 89, 33);

  connect(PicLoadBtn1, &QPushButton::clicked, this, &PatternChooser::PicLoadBtn1Click);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(465, 136);
  TellTitleBarButtons(this);
}

PatternChooser::~PatternChooser() {}

QFileDialog* PatternChooser::OpenDialog1() {
  if (openDialog_) return openDialog_;
  static const QString filter = UiText("ビットマップファイル (*.bmp)");
  openDialog_ = new QFileDialog(this);
  openDialog_->setObjectName("OpenDialog1");
  openDialog_->setFileMode(QFileDialog::ExistingFile);
  openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  openDialog_->setNameFilter(filter);
  openDialog_->setOption(QFileDialog::DontUseNativeDialog);
  return openDialog_;
}

bool PatternChooser::LoadPicture(const std::string& path) {
  // A relative name is found where the bar finds it (the program directory, else where the
  // default picture comes with the program).
  const QImage picture =
      path.empty() ? QImage() : LoadPictureFile(PatternPath(path, ProgramDir(), ProgramDataDir()));
  if (picture.isNull()) {
    Image1->clear();
    return false;
  }
  Image1->setPixmap(QPixmap::fromImage(picture));
  return true;
}

void PatternChooser::FormShow() {
  LoadPicture(fileName_);
}

void PatternChooser::showEvent(QShowEvent* event) {
  // The standard icons are read from picture files: done when the chooser is first shown,
  // which comes before its first paint.
  if (OKBtn->icon().isNull()) {
    PicLoadBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  }
  QDialog::showEvent(event);
  FormShow();
}

void PatternChooser::PicLoadBtn1Click() {
  QFileDialog* dialog = OpenDialog1();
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
