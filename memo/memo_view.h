// What the memo viewer shows: the caption from a file's name and the file's lines.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text_lines.h"

namespace zolt {

// The most of a memo file the viewer shows: its newest part, where it opens. A day of visitors'
// memos is a few kilobytes; more text only makes the viewer slow to lay out.
constexpr std::size_t kMemoViewBytes = 1024 * 1024;
// A longer line is shown broken into lines of this many bytes (whole characters), as one line
// of a megabyte takes the text layout seconds.
constexpr std::size_t kMemoViewLineBytes = 1024;

// The name after the last "/", found character by character so that the trail byte of a
// two-byte character is never taken for a separator.
std::string MemoFileCaption(const std::string& sjisPath);

// The lines of a memo file as the viewer shows them: every byte as it is (no 255-byte cut, no
// Ctrl-Z end), lines longer than kMemoViewLineBytes broken; of a file larger than
// kMemoViewBytes only its last lines, after a first line that says how many bytes before them
// are not shown. When the file cannot be read, false and the message
// "ファイル %s は開けません" with the path.
bool LoadMemoLines(const std::string& sjisPath, TextLines& lines, std::string& message);

// The line that stands for the first leftOutBytes bytes of a file not shown.
std::string LeftOutLine(uint64_t leftOutBytes);

}  // namespace zolt
