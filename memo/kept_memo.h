// A memo that could not be written to the day's memo file and the program ends: kept in a
// memo file of its own beside the others, ZTKEPT.MEM, and told of at the next start.
#pragma once

#include <optional>
#include <string>

#include "platform/text_lines.h"

namespace zolt {

// ZTKEPT.MEM in memoDir (an existing file found without regard to case). It matches *.MEM, so
// the memo button reads it and the page "メモ削除" deletes it like any memo file.
std::string KeptMemoPath(const std::string& memoDir);

// Appends the memo's lines to the kept file (as AppendMemoBlock). False with errorText set
// when that file cannot be written either.
bool KeepMemo(const std::string& memoDir, const TextLines& lines, std::string& errorText);

// The message for a start while the kept file holds memos, naming it; nothing otherwise.
std::optional<std::string> KeptMemoNotice(const std::string& memoDir);

}  // namespace zolt
