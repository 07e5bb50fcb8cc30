// The pictures of the program, drawn at start: the logo (also the window icon) and the
// glyphs of the main window's tool buttons.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace zolt {

// A clock face with an arrow leaving it: "away, back at this time".
QPixmap LogoPixmap(int size);
QIcon ProgramIcon();

QIcon MemoGlyph();   // a note sheet
QIcon SetupGlyph();  // slider controls
QIcon LanGlyph();    // three linked computers
QIcon AgdGlyph();    // a board with lines of names
QIcon HelpGlyph();   // a question mark

}  // namespace zolt
