// What the memo viewer shows: the caption from a file's name and the file's lines.
#pragma once

#include <string>

#include "platform/text_lines.h"

namespace zolt {

// The name after the last "/", found character by character so that the trail byte of a
// two-byte character is never taken for a separator.
std::string MemoFileCaption(const std::string& sjisPath);

// The lines of a memo file, the whole file as it is (no line cut, no Ctrl-Z end). When the file
// cannot be read, false and the message "ファイル %s は開けません" with the path.
bool LoadMemoLines(const std::string& sjisPath, TextLines& lines, std::string& message);

}  // namespace zolt
