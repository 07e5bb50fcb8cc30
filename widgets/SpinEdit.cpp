#include "widgets/SpinEdit.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "widgets/TextFields.h"

namespace zolt {
namespace {

// A whole number as typed, without the field's prefix and suffix; up to 9 digits, so that
// it fits an int.
std::optional<int> TypedNumber(const QSpinBox& box, QString text) {
  if (text.startsWith(box.prefix())) text.remove(0, box.prefix().size());
  if (text.endsWith(box.suffix())) text.chop(box.suffix().size());
  static const QRegularExpression number(QStringLiteral("^\\s*-?[0-9]{1,9}\\s*$"));
  if (!number.match(text).hasMatch()) return {};
  return text.trimmed().toInt();
}

// Full-width digits and minus (what an input method in kana mode gives) as the ASCII ones,
// one character for one, so that the caret keeps its place.
void ToHalfWidthDigits(QString& text) {
  for (QChar& c : text) {
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(c.unicode() - 0xFF10 + u'0');
    if (c == QChar(0xFF0D) || c == QChar(0x2212)) c = u'-';
  }
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  MakeDirectInputField(*this);
}

QValidator::State SpinEdit::validate(QString& input, int& pos) const {
  ToHalfWidthDigits(input);
  const QValidator::State state = QSpinBox::validate(input, pos);
  // Out of the range is not yet wrong: fixup brings it in once the number is complete.
  if (state == QValidator::Invalid && TypedNumber(*this, input)) return QValidator::Intermediate;
  return state;
}

void SpinEdit::fixup(QString& input) const {
  ToHalfWidthDigits(input);
  if (const std::optional<int> typed = TypedNumber(*this, input)) {
    input = textFromValue(std::clamp(*typed, minimum(), maximum()));
    if (!prefix().isEmpty() || !suffix().isEmpty()) input = prefix() + input + suffix();
    return;
  }
  QSpinBox::fixup(input);
}

}  // namespace zolt
