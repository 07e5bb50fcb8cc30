// What a user is told when a file cannot be written or made: the message's first line as it
// stands, and on a line of its own the cause in Japanese, taken from the system's error.
#pragma once

#include <string>

namespace zolt {

// The cause of a failed write of path with the system error `error` (errno): "ディスクに空きが
// ありません", "読み取り専用です"... A link whose target is not there is told apart from a
// missing folder.
std::string FileErrorCause(const std::string& path, int error);

// firstLine, then the cause on the next line.
std::string WithFileErrorCause(const std::string& firstLine, const std::string& path, int error);

}  // namespace zolt
