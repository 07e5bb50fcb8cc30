// The phrase lists file ZOLT.DAT: four lists (header, destination, footer and saver phrases)
// behind the markers "[Header]", "[Orbek]", "[Footer]" and "[Saver]". All texts Shift-JIS.
#pragma once

#include <string>
#include <vector>

#include "platform/text_lines.h"

namespace zolt {

// The header, destination and footer phrases are the item lists of the main window's three
// phrase boxes; Saver is the saver phrase list (indexed by the setting SvStrPtr).
struct PhraseLists {
  std::vector<std::string> Header, Orbek, Footer, Saver;
  bool operator==(const PhraseLists&) const = default;
};

// The 11 lines written when ZOLT.DAT is missing.
const TextLines& DefaultPhraseLines();

// ZOLT.DAT in programDir, found without regard to case.
std::string PhraseFilePath(const std::string& programDir);

// The lines of ZOLT.DAT (of its first 64 MB when it is larger). A missing or unreadable
// file gives the default lines; only a missing one is then created with them. When that
// write fails the defaults are returned all the same, and createError (when given) gets
// "<path> を作成できません" with the cause on a second line.
TextLines LoadPhraseLines(const std::string& programDir, std::string* createError = nullptr);

// Entry 0 is skipped whatever it holds; each list ends at the first line equal (byte for
// byte) to the next marker; a missing marker leaves its list and all later ones empty.
PhraseLists SplitPhraseLines(const TextLines& lines);
// The four markers, each followed by its list.
TextLines JoinPhraseLines(const PhraseLists& lists);

// Replaces ZOLT.DAT whole (CR LF after every line). Throws ZoltError "<path> に書き込めません"
// when it cannot be written (the cause on a second line), or when the file there cannot be read
// whole (no read permission, larger than 64 MB): the old file then stays as it is.
void WritePhraseLines(const std::string& programDir, const TextLines& lines);

}  // namespace zolt
