/*
 * Builds a fixed-size dialog with an hour and a minute field and runs it modally for
 * AskReturnTime. The fields may step one past either end of the clock, and the change handlers
 * turn that extra value into the one at the other end. The two fields wrap independently: going
 * from 59 to 0 minutes leaves the hour as it is.
 */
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

  fieldsBevel = new QFrame(this);
  fieldsBevel->setFrameShape(QFrame::Box);
  fieldsBevel->setFrameShadow(QFrame::Sunken);
  fieldsBevel->setGeometry(8, 8, 216, 62);

  returnHourField = new SpinEdit(this);
  returnHourField->setObjectName(QStringLiteral("returnHourField"));
  // One value wider than 0 to 23 on both sides. With an exact range the field would stop at 23 and
  // onReturnHourChanged would have nothing to wrap.
  returnHourField->setRange(-1, 24);
  returnHourField->setValue(0);
  returnHourField->setGeometry(24, 24, 60, 28);
  hourLabel = new QLabel(UiText("時"), this);
  hourLabel->setGeometry(88, 24, 24, 28);

  returnMinuteField = new SpinEdit(this);
  returnMinuteField->setObjectName(QStringLiteral("returnMinuteField"));
  returnMinuteField->setRange(-1, 60);
  returnMinuteField->setValue(0);
  returnMinuteField->setGeometry(120, 24, 60, 28);
  minuteLabel = new QLabel(UiText("分"), this);
  minuteLabel->setGeometry(184, 24, 24, 28);

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setGeometry(24, 80, 84, 30);
  okButton->setDefault(true);
  cancelButton = new QPushButton(UiText("キャンセル"), this);
  cancelButton->setGeometry(124, 80, 84, 30);

  connect(returnHourField, &QSpinBox::valueChanged, this, &ReturnTimeDialog::onReturnHourChanged);
  connect(returnMinuteField, &QSpinBox::valueChanged, this,
          &ReturnTimeDialog::onReturnMinuteChanged);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ReturnTimeDialog::~ReturnTimeDialog() {}

// Stepping up from 23 gives 24, which becomes 0. setValue(0) calls this handler again, but now
// value and field agree, so the recursion ends there.
void ReturnTimeDialog::onReturnHourChanged(int value) {
  if (value == 24) value = 0;
  if (value == -1) value = 23;
  if (value != returnHourField->value()) returnHourField->setValue(value);
}

void ReturnTimeDialog::onReturnMinuteChanged(int value) {
  if (value == 60) value = 0;
  if (value == -1) value = 59;
  if (value != returnMinuteField->value()) returnMinuteField->setValue(value);
}

// The clock is read once, so hour and minute belong to the same moment. With OK focused, Enter
// accepts that time. After a cancel the arguments are overwritten too, so a caller has to look at
// the result before using them.
int ReturnTimeDialog::AskReturnTime(int16_t& hour, int16_t& minute) {
  const LocalDateTime now = Now();
  returnHourField->setValue(now.hour);
  returnMinuteField->setValue(now.minute);
  CentreOnScreen(*this);
  okButton->setFocus();
  const int result = exec();
  hour = int16_t(returnHourField->value());
  minute = int16_t(returnMinuteField->value());
  return result;
}

}  // namespace zolt
