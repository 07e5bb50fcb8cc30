// The remote destination change: rewrites another handle's line of the presence file from
// this PC, under the same lock and replace-by-rename as the own update.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/follow_me.h"
#include "platform/text_lines.h"

namespace zolt {

struct ReturnTime {
  int16_t hour = 0;
  int16_t minute = 0;
};

// True when nothing is left of handle without its half-width and full-width spaces.
bool IsBlankHandle(std::string_view handle);

// handle ":" destination, and "@" with the time text when a return time is given; cut to
// 255 bytes.
std::string ComposeRemoteLine(std::string_view handle, std::string_view destination,
                              const std::optional<ReturnTime>& returnTime);

enum class RemoteChangeOutcome {
  Written,
  Failed,    // missing, unreadable, not writable, or busy for longer than the lock wait
  TimedOut,  // the share did not answer within the wait; the change is dropped unless its
             // write had already begun
};

struct RemoteChangeResult {
  RemoteChangeOutcome outcome = RemoteChangeOutcome::Failed;
  TextLines lines;            // the file's lines as written
  std::size_t lineIndex = 0;  // the line written
  PresenceFailure failure;    // why it failed, for the message
};

// Replaces the first line of handle (handle directly followed by ":") by line, or appends
// it, also to a file with no lines. Waits lockWaitMs for another writer's lock and gives up
// on the share after waitMs.
RemoteChangeResult ChangeRemoteLine(const std::string& path, const std::string& handle,
                                    const std::string& line, int waitMs,
                                    int lockWaitMs = PresenceWriteOptions{}.lockWaitMs);
// The same, blocking for as long as the share does (for a worker thread); stops before the
// write once givenUp is set.
RemoteChangeResult ChangeRemoteLineNow(const std::string& path, const std::string& handle,
                                       const std::string& line, int lockWaitMs,
                                       const std::atomic<bool>* givenUp = nullptr);
// Removes the first line of handle, under the lock (a mistyped handle's line, a person who
// left); Written also when there was none. Blocks as long as the share does.
RemoteChangeResult DeleteRemoteLineNow(const std::string& path, const std::string& handle,
                                       int lockWaitMs = PresenceWriteOptions{}.lockWaitMs);

}  // namespace zolt
