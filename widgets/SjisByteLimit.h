// A byte limit for an edit field: the text's Shift-JIS form, the one the system stores, has
// at most so many bytes. Qt's maxLength counts characters, and a kanji takes two bytes.
// A character with no Shift-JIS code is not taken at all (the field says so), rather than
// stored as "?".
#pragma once

#include <QValidator>
#include <cstddef>

class QLineEdit;

namespace zolt {

class SjisByteLimit : public QValidator {
  Q_OBJECT
 public:
  SjisByteLimit(std::size_t maxBytes, QObject* parent);

  // What was just typed or pasted (before the cursor) is cut at a whole character to fit,
  // as a maximum length cuts an insertion; the text that was there stays. Characters with
  // no code are taken out first, wherever they stand.
  State validate(QString& input, int& pos) const override;

 private:
  std::size_t maxBytes_;
};

// Puts a byte limit on the field.
void LimitSjisBytes(QLineEdit& edit, std::size_t maxBytes);

}  // namespace zolt
