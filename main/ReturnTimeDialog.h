// The return-time dialog: hour and minute fields that open at the current time and wrap.
#pragma once

#include <QDialog>
#include <cstdint>

class QSpinBox;
class QLabel;
class QPushButton;
class QFrame;

namespace zolt {

class ReturnTimeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReturnTimeDialog(QWidget* parent = nullptr);
  ~ReturnTimeDialog() override;

  // Opens at the current time; hour and minute receive the fields' values whatever button
  // closed the dialog. Returns QDialog::Accepted for OK.
  int AskReturnTime(int16_t& hour, int16_t& minute);

  void onReturnHourChanged(int value);
  void onReturnMinuteChanged(int value);

  QFrame* fieldsBevel;
  QSpinBox* returnHourField;
  QLabel* hourLabel;
  QSpinBox* returnMinuteField;
  QLabel* minuteLabel;
  QPushButton* okButton;
  QPushButton* cancelButton;
};

}  // namespace zolt
