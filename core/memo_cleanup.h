// Age-based deletion of the memo files (*.MEM) in the program directory, run at each save of
// the settings.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

// Days after which memo files go: 1, 3, 7, 31, 92 for modes 1..5; 0 (never) for any other.
int MemoAgeDays(int16_t memDeleteMode);

// Deletes every file of dir matching *.MEM (without regard to case) whose last write is
// strictly earlier than now minus MemoAgeDays days. Failed deletions are ignored and files
// that vanished meanwhile are skipped; mode 0 and unknown modes delete nothing.
void DeleteOldMemos(const std::string& dir, int16_t memDeleteMode);

}  // namespace zolt
