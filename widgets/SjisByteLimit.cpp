/*
 * Keeps a field's text within its Shift-JIS byte limit by repairing it in place: validate drops
 * uncodable characters, then cuts what is too long, and accepts the result. The field is the
 * validator's parent, which is how notices find it.
 */
#include "widgets/SjisByteLimit.h"

#include <QLineEdit>
#include <QWidget>

#include "platform/sjis.h"
#include "widgets/TextFields.h"

namespace zolt {

SjisByteLimit::SjisByteLimit(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State SjisByteLimit::validate(QString& input, int& pos) const {
  QString refused;
  const QString kept = WithoutUncodable(input, refused);
  if (!refused.isEmpty()) {
    QString alsoRefused;
    // The caret moves back by what was dropped before it.
    pos = int(WithoutUncodable(input.left(pos), alsoRefused).size());
    input = kept;
    if (auto* field = qobject_cast<QWidget*>(parent())) TellRefused(*field, refused);
  }
  if (SjisFromQString(input).size() <= maxBytes_) return Acceptable;
  const QString after = input.mid(pos);
  const std::size_t afterBytes = SjisFromQString(after).size();
  QString cut;
  // The text after the caret alone is too long, so the whole is cut from its end.
  if (afterBytes > maxBytes_) {
    const QString kept = CutToSjisBytes(input, maxBytes_);
    cut = input.mid(kept.size());
    input = kept;
    pos = int(input.size());
  } else {
    // With a limit of 8, "漢字漢" before the caret and "abcd" after it, 4 bytes remain: "漢字" stays
    // and the caret goes to 2.
    const QString before = CutToSjisBytes(input.left(pos), maxBytes_ - afterBytes);
    cut = input.mid(before.size(), pos - before.size());
    input = before + after;
    pos = int(before.size());
  }
  // Said only of what the user put in: the program's own texts are cut without a word.
  auto* field = qobject_cast<QWidget*>(parent());
  if (field && field->hasFocus()) TellCut(*field, maxBytes_, cut);
  return Acceptable;
}

void LimitSjisBytes(QLineEdit& edit, std::size_t maxBytes) {
  edit.setValidator(new SjisByteLimit(maxBytes, &edit));
}

}  // namespace zolt
