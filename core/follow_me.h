// The presence file: one line per user handle, "handle:status", shared by the PCs of a LAN.
// Every text here is Shift-JIS bytes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/text_lines.h"

namespace zolt {

// --- presence lines ---------------------------------------------------------------------

constexpr std::size_t kNoPresenceLine = static_cast<std::size_t>(-1);

// The statuses a PC writes of its user besides a destination: at the desk, the bar started
// by the idle delay, the program ended.
const std::string& PresentStatus();  // "在席"
const std::string& PausedStatus();   // "休止"
const std::string& LeftStatus();     // "退席"

// Index of the first line that begins with handle followed directly by ":" (byte for byte),
// or kNoPresenceLine. An empty handle has no line.
std::size_t FindHandleLine(const TextLines& lines, std::string_view handle);
// handle, ":", status, cut to the first 255 bytes.
std::string ComposePresenceLine(std::string_view handle, std::string_view status);
// The text after the first ":" of line; empty when the line has no ":".
std::string StatusOfLine(std::string_view line);
// True when nothing is left of handle after removing every half-width space (0x20) and every
// full-width space (0x81 0x40): such a handle names no line of its own.
bool IsBlankPresenceHandle(std::string_view handle);

// 1-based byte position of the return mark "@" in statusText, 0 when there is none. The
// first character is never the mark, and a 0x40 second byte of a two-byte character is not.
int FindReturnMark(const std::string& statusText);

// A status text split at its return mark: destination before it, return time after it.
// Without a mark the whole text is the destination.
struct StatusParts {
  std::string destination;
  std::string returnTime;
  bool hasReturnMark = false;
};
StatusParts SplitStatus(std::string_view statusText);

// --- reading and writing the file -------------------------------------------------------

// The file a presence path names, its name matched without regard to case: a relative path
// (often the bare "FollowMe.DAT") is taken in the program directory, never the working
// directory, so every start of the program shares one file. Every open of the presence file
// and its lock goes through here; the setting itself keeps the path as given.
std::string PresenceFilePath(const std::string& path);

// The text shown when an update of the own line fails.
const std::string& FollowMeErrorText();

// Tests and fuzz targets: how long a read that looks cut off waits before it reads again
// (150 ms; the share's moment to finish a write).
void SetSecondReadWaitForTest(std::chrono::milliseconds wait);

enum class PresenceWriteResult {
  Written,
  NotSetUp,     // empty handle
  Missing,      // the file cannot be opened or read whole (its text ends without a line end)
  Empty,        // the file has no lines (only where an empty file is refused)
  Busy,         // another update held the lock for longer than the wait
  GivenUp,      // the caller stopped waiting before the write began; nothing written
  WriteFailed,  // the file is read-only for this user, or the new file could not be written,
                // or the lock can never be had; the old file is whole
};

struct PresenceWriteOptions {
  // The own update refuses a file with no lines; the remote change appends to it.
  bool refuseEmptyFile = true;
  // How long to wait for another PC's update to finish.
  int lockWaitMs = 2000;
  // Set by a caller that no longer waits for the outcome: the write is then not begun.
  const std::atomic<bool>* givenUp = nullptr;
  // Receives the host name the lock names when the result is Busy ("" when unknown).
  std::string* lockHolder = nullptr;
  // Receives the system's cause of a WriteFailed where it tells one (ENOSPC), else 0.
  int* error = nullptr;
};

// Why an update or a change did not land, for the advice line of its message.
struct PresenceFailure {
  PresenceWriteResult result = PresenceWriteResult::Missing;
  std::string lockHolder;  // for Busy
  bool silent = false;     // the share did not answer at all
  int error = 0;           // the system's cause of a WriteFailed (ENOSPC), 0 when none
};
// The line that names the cause: the PC holding the lock, a file that may not be written, a
// share that does not answer; empty where setting the directory again is the advice.
std::string PresenceAdviceLine(const PresenceFailure& failure);
// FollowMeErrorText with its advice lines in place of the advice line of the cause.
std::string FollowMeErrorText(const PresenceFailure& failure);

// Replaces the line of handle in the file at path by line (cut to 255 bytes), or appends it,
// under the presence lock: read, change, write a temporary file beside it, rename it over
// the file keeping its permissions. Never creates a missing file. Bytes after a Ctrl-Z end
// of text are kept as they are behind the rewritten lines. When lines / lineIndex are given
// they receive the file's lines as written and the index of the line written.
PresenceWriteResult WritePresenceLine(const std::string& path, std::string_view handle,
                                      std::string_view line,
                                      const PresenceWriteOptions& options = {},
                                      TextLines* lines = nullptr, std::size_t* lineIndex = nullptr);

// Removes the first line of handle from the file at path in the same way (the file keeps its
// other lines in their order); Written also when there is no such line. When lines is given
// it receives the file's lines as they now stand.
PresenceWriteResult RemovePresenceLine(const std::string& path, std::string_view handle,
                                       const PresenceWriteOptions& options = {},
                                       TextLines* lines = nullptr);

// Writes the own line "handleName:status" into followMeFile. A handle name that is empty or
// holds a line end or Ctrl-Z fails as a file not set up: such a line could never be found
// again. On any failure shows FollowMeErrorText() when showErrors is set; silent otherwise.
void UpdateFollowMe(const std::string& handleName, const std::string& followMeFile,
                    const std::string& status, bool showErrors);
// The same with HandleName and FollowMeFile of settings.
void UpdateFollowMe(const Settings& settings, const std::string& status, bool showErrors);
// The same as UpdateFollowMe, with the outcome for callers that need it.
PresenceWriteResult TryUpdateFollowMe(const std::string& handleName,
                                      const std::string& followMeFile, const std::string& status,
                                      const PresenceWriteOptions& options = {});

// The status text of handle's line in the file at path; empty when the file cannot be read,
// has no lines or no line for handle. Never reports an error.
std::string ReadOwnFollowMe(const std::string& path, const std::string& handle);

// Every line of the file at path (its name matched without regard to case), for showing;
// false when it cannot be read whole: missing, too large to be a presence file, or cut off
// before its last line end.
bool ReadPresenceFile(const std::string& path, TextLines& lines);

}  // namespace zolt
