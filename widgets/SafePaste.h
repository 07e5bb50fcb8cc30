// Pastes into the program's text fields through a path that survives any clipboard owner:
// Ctrl+V (and the other paste keys), the context menu's paste and the middle button's
// selection paste read the text on the program's own X connection with a deadline
// (platform/SelectionText.h) and insert it as typed text, so the field's rules (byte limits,
// characters with no Shift-JIS code) apply as to any other input. An owner that is gone or
// does not answer makes the paste do nothing; the text in the field stays as it was.
#pragma once

class QWidget;

namespace zolt {

// For a line edit, an editable combo box, a spin box or a plain text edit.
void TakePastesSafely(QWidget& field);

}  // namespace zolt
