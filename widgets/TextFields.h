// The rules of the text fields whose text the system keeps as Shift-JIS, and of password
// fields, with the input methods of the desktop (ibus, fcitx5) in mind:
//   - a character CP932 has no code for is not taken, typed, committed or pasted: the field
//     beeps and says briefly which character cannot be used, the rest goes in;
//   - a composition is finished in the field it was made in, and one the user cancelled is
//     never committed later (Qt's ibus support keeps it and commits it at the next focus
//     change);
//   - a password field takes keys only: the input method is off in it, and text that an
//     input method commits there (a composition of another field, finished late) is dropped.
#pragma once

#include <cstddef>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

namespace zolt {

// Asks the input method for hiragana when the field takes the focus (memos, phrase boxes).
enum class Kana { Hiragana, AsItIs };

void MakeSjisField(QLineEdit& edit, std::size_t maxBytes, Kana kana = Kana::AsItIs);
void MakeSjisField(QComboBox& box, std::size_t maxBytes, Kana kana = Kana::Hiragana);
void MakeSjisField(QPlainTextEdit& memo, Kana kana = Kana::Hiragana);
// At most maxBytes Shift-JIS bytes, cut at a whole character, shown as "*".
void MakePasswordField(QLineEdit& edit, std::size_t maxBytes);

// "「🍣」(U+1F363)は使えない文字です": what the field says of the characters it did not take.
QString RefusedCharsText(const QString& refused);
// The beep and that text in a tooltip-like notice under the field, for a few seconds.
void TellRefused(QWidget& field, const QString& refused);
// The text of the notice shown now; empty when there is none.
QString RefusalShown();

}  // namespace zolt
