// A button at the end of a line edit that empties it, shown while it holds text: what
// QLineEdit::setClearButtonEnabled offers, with a glyph drawn here. Qt's own loads its picture
// from a PNG file, and the first PNG read loads every image format plugin (1.6 MB of a
// start-up's peak memory for the board's search field).
#pragma once

class QLineEdit;

namespace zolt {

void AddClearButton(QLineEdit& edit);

}  // namespace zolt
