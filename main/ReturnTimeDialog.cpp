#include "main/ReturnTimeDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/clock.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/FontSetup.h"
#include "widgets/SpinEdit.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {}  // namespace

ReturnTimeDialog::ReturnTimeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(UiText("戻席時刻設定"));
  TellTitleBarButtons(this);
  setFont(QFontOf(FontSpec{"System", 0, 0, false, false}, 13));
  setFixedSize(232, 122);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 216, 62);

  RetH1 = new SpinEdit(this);
  RetH1->setObjectName(QStringLiteral("RetH1"));
  RetH1->setRange(-1, 24);
  RetH1->setValue(0);
  RetH1->setGeometry(24, 24, 60, 28);
  Label1 = new QLabel(UiText("時"), this);
  Label1->setGeometry(88, 24, 24, 28);

  RetM1 = new SpinEdit(this);
  RetM1->setObjectName(QStringLiteral("RetM1"));
  RetM1->setRange(-1, 60);
  RetM1->setValue(0);
  RetM1->setGeometry(120, 24, 60, 28);
  Label2 = new QLabel(UiText("分"), this);
  Label2->setGeometry(184, 24, 24, 28);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(24, 80, 84, 30);
  OKBtn->setDefault(true);
  BitBtn1 = new QPushButton(UiText("キャンセル"), this);
  BitBtn1->setGeometry(124, 80, 84, 30);

  connect(RetH1, &QSpinBox::valueChanged, this, &ReturnTimeDialog::RetH1Change);
  connect(RetM1, &QSpinBox::valueChanged, this, &ReturnTimeDialog::RetM1Change);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

ReturnTimeDialog::~ReturnTimeDialog() {}

void ReturnTimeDialog::RetH1Change(int value) {
  if (value == 24) value = 0;
  if (value == -1) value = 23;
  if (value != RetH1->value()) RetH1->setValue(value);
}

void ReturnTimeDialog::RetM1Change(int value) {
  if (value == 60) value = 0;
  if (value == -1) value = 59;
  if (value != RetM1->value()) RetM1->setValue(value);
}

int ReturnTimeDialog::AskReturnTime(int16_t& hour, int16_t& minute) {
  const LocalDateTime now = Now();
  RetH1->setValue(now.hour);
  RetM1->setValue(now.minute);
  CentreOnScreen(*this);
  OKBtn->setFocus();
  const int result = exec();
  hour = int16_t(RetH1->value());
  minute = int16_t(RetM1->value());
  return result;
}

}  // namespace zolt
