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
    pos = int(WithoutUncodable(input.left(pos), alsoRefused).size());
    input = kept;
    if (auto* field = qobject_cast<QWidget*>(parent())) TellRefused(*field, refused);
  }
  if (SjisFromQString(input).size() <= maxBytes_) return Acceptable;
  const QString after = input.mid(pos);
  const std::size_t afterBytes = SjisFromQString(after).size();
  if (afterBytes > maxBytes_) {
    input = CutToSjisBytes(input, maxBytes_);
    pos = int(input.size());
    return Acceptable;
  }
  const QString before = CutToSjisBytes(input.left(pos), maxBytes_ - afterBytes);
  input = before + after;
  pos = int(before.size());
  return Acceptable;
}

void LimitSjisBytes(QLineEdit& edit, std::size_t maxBytes) {
  edit.setValidator(new SjisByteLimit(maxBytes, &edit));
}

}  // namespace zolt
