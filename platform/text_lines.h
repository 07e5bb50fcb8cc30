// The line reading and line writing rules of every text file of the system
// (ZOLT.DAT, memo files, the presence file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zolt {

using TextLines = std::vector<std::string>;

constexpr std::size_t kMaxLineBytes = 255;

// Lines end at CR LF, a lone CR or a lone LF; Ctrl-Z (0x1A) ends the text; each line is cut
// to its first 255 bytes. A final line without an end counts; an empty text has no lines.
TextLines SplitTextLines(std::string_view bytes);
// Every byte as it is, only split at the line ends (CR LF, CR, LF): no cut, no Ctrl-Z end.
TextLines SplitWholeLines(std::string_view bytes);
// Every line followed by CR LF.
std::string JoinTextLines(const TextLines& lines);

// Reads a whole file by the reading rule. False when it cannot be opened or read.
bool ReadTextFile(const std::string& path, TextLines& lines);
// Replaces the file whole (temporary file in the same directory, then rename), keeping the
// permissions of an existing file; newFileMode applies to a file created anew.
// False on any failure, with the old file left whole.
bool WriteTextFile(const std::string& path, const TextLines& lines, unsigned newFileMode = 0644);
// Appends lines by the writing rule, creating the file when missing. False on failure.
bool AppendTextFile(const std::string& path, const TextLines& lines);

}  // namespace zolt
