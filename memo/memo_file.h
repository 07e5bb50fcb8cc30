// The day's memo file: its name from the date, one block appended per right password, and
// the one rule by which an entered password matches the absence password.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/regional.h"
#include "platform/text_lines.h"

namespace zolt {

// D of "ZT" + D + ".MEM": the short date with its 6th and then its 3rd character removed;
// where that is not six digits, yymmdd from the date's fields, so no separator ever gets in.
std::string MemoDateText(const LocalDateTime& date, const RegionalSettings& r = Regional());
// "ZT" + D + ".MEM".
std::string MemoFileName(const LocalDateTime& date, const RegionalSettings& r = Regional());
// The memo file of that date in memoDir (an existing file is found without regard to case).
std::string MemoFilePath(const std::string& memoDir, const LocalDateTime& date,
                         const RegionalSettings& r = Regional());

// Appends the lines, each cut to 255 bytes without splitting a character, by the line
// writing rule, creating the file when missing. On failure false and errorText set to the
// message for the error box; a partly written block is taken back where the file allows.
bool AppendMemoBlock(const std::string& path, const TextLines& lines, std::string& errorText);

// Equal only with the same length and the same bytes (case matters).
bool PasswordMatches(const std::string& entered, const std::string& password);

}  // namespace zolt
