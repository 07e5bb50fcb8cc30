// The rules of the text fields whose text the system keeps as Shift-JIS, and of password
// fields, with the input methods of the desktop (ibus, fcitx5) in mind:
//   - a character CP932 has no code for is not taken, typed, committed or pasted: the field
//     beeps and says briefly which character cannot be used, the rest goes in;
//   - a composition is finished in the field it was made in, and one the user cancelled is
//     never committed later (Qt's ibus support keeps it and commits it at the next focus
//     change);
//   - a paste reads the clipboard through widgets/SafePaste.h, whatever its owner does;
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

// What the field asks of the input method when it takes the focus: hiragana (memos, phrase
// boxes), or direct input (numbers, paths, handles: the user can still switch it on there).
enum class Kana { Hiragana, Direct, AsItIs };

void MakeSjisField(QLineEdit& edit, std::size_t maxBytes, Kana kana = Kana::Direct);
void MakeSjisField(QComboBox& box, std::size_t maxBytes, Kana kana = Kana::Hiragana);
void MakeSjisField(QPlainTextEdit& memo, Kana kana = Kana::Hiragana);
// A number field (a spin box): direct input on focus, compositions finished in the field,
// safe pastes.
void MakeDirectInputField(QWidget& field);
// At most maxBytes Shift-JIS bytes, cut at a whole character, shown as "*".
void MakePasswordField(QLineEdit& edit, std::size_t maxBytes);

// "「🍣」(U+1F363)は使えない文字です": what the field says of the characters it did not take.
QString RefusedCharsText(const QString& refused);
// The beep and a text in a tooltip-like notice under the field, for a few seconds; it takes
// no clicks and goes away when the user reaches for what it covers.
void TellInField(QWidget& field, const QString& text);
// The beep and that text (in a masked field, no character named).
void TellRefused(QWidget& field, const QString& refused);
// The beep and "８バイトまでです：「郎」は入りません" (in a masked field, the limit alone):
// what was typed, committed or pasted did not fit.
void TellCut(QWidget& field, std::size_t maxBytes, const QString& cut);
// The text of the notice shown now; empty when there is none.
QString RefusalShown();

}  // namespace zolt
