// The spin edit of the old platform on a QSpinBox: a number typed whole is taken whole and
// brought into the range when it is confirmed (Enter, or the focus leaving), so that 700
// typed into 30..600 gives 600, not the 70 a spin box makes of it by refusing the last digit.
// Full-width digits count as digits, typed, committed by the input method or pasted; the
// input method is asked for direct input when the field takes the focus.
#pragma once

#include <QSpinBox>

namespace zolt {

class SpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit SpinEdit(QWidget* parent = nullptr);

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};

}  // namespace zolt
