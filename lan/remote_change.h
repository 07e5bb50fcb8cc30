// The remote destination change: rewrites another handle's line of the presence file from
// this PC, under the same lock and replace-by-rename as the own update. The LAN dialog's
// buttons 行先変更 and 行削除 run ChangeRemoteDestination and DeleteRemoteLine, which hold
// everything the change and the delete do apart from reading and filling the dialog.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/follow_me.h"
#include "lan/presence_list.h"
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
  NotMade,   // the share was not asked: a handle refused, a question answered No or Cancel
};

struct RemoteChangeResult {
  RemoteChangeOutcome outcome = RemoteChangeOutcome::Failed;
  TextLines lines;            // the file's lines as written
  std::size_t lineIndex = 0;  // the line written
  PresenceFailure failure;    // why it failed, for the message
};

// Runs work off the caller's thread and waits for it at most waitMs; nothing when it did not
// answer in time (the work goes on and its result is dropped). The LAN dialog's keeps its
// event loop going meanwhile; the empty one blocks the caller (RunWithin).
using RemoteChangeAwait = std::function<std::optional<RemoteChangeResult>(
    std::function<RemoteChangeResult()> work, int waitMs)>;

// Replaces the first line of handle (handle directly followed by ":") by line, or appends
// it, also to a file with no lines. Waits lockWaitMs for another writer's lock and gives up
// on the share after waitMs; a change given up on does not land later.
RemoteChangeResult ChangeRemoteLine(const std::string& path, const std::string& handle,
                                    const std::string& line, int waitMs,
                                    int lockWaitMs = PresenceWriteOptions{}.lockWaitMs,
                                    const RemoteChangeAwait& await = {});
// The same, blocking for as long as the share does (for a worker thread); stops before the
// write once givenUp is set.
RemoteChangeResult ChangeRemoteLineNow(const std::string& path, const std::string& handle,
                                       const std::string& line, int lockWaitMs,
                                       const std::atomic<bool>* givenUp = nullptr);
// Removes the first line of handle, under the lock (a mistyped handle's line, a person who
// left); Written also when there was none. Blocks as long as the share does; stops before
// the write once givenUp is set, so a delete given up on does not land later.
RemoteChangeResult DeleteRemoteLineNow(const std::string& path, const std::string& handle,
                                       int lockWaitMs = PresenceWriteOptions{}.lockWaitMs,
                                       const std::atomic<bool>* givenUp = nullptr);

// What the change and the delete ask of the window that runs them; the LAN dialog hands in
// its own, tests hand in fakes.
struct RemoteChangeSteps {
  // The default beep, before each refusal and failure message; empty: none.
  std::function<void()> beep;
  // The return-time dialog: writes hour and minute, true for OK; empty: no return time can
  // be given, and a change that wants one is not made.
  std::function<bool(int16_t& hour, int16_t& minute)> askReturnTime;
  // A Yes/No box with its own caption, true for Yes; empty: the line is not deleted.
  std::function<bool(const std::string& text, const std::string& caption)> askYesNo;
  // Where the work on the share runs; empty: RunWithin.
  RemoteChangeAwait await;
};

struct RemoteChangeRequest {
  std::string file;             // the presence file
  std::string ownHandle;        // this PC's handle: its line is not changed from here
  std::string handle;           // the handle whose line changes
  std::string destination;      // its new destination
  bool withReturnTime = false;  // a return time is asked for and goes into the line
};

// The change as the button 行先変更 makes it: the own handle and a blank one are refused
// with a beep and a message; a return time is asked for when wanted (Cancel: nothing is
// done); then ChangeRemoteLine, and a failure is told with a beep and its cause.
RemoteChangeResult ChangeRemoteDestination(const RemoteChangeRequest& request,
                                           const RemoteChangeSteps& steps,
                                           int waitMs = kShareWaitMs,
                                           int lockWaitMs = PresenceWriteOptions{}.lockWaitMs);
// The delete as the button 行削除 makes it: an empty handle is refused with a beep and a
// message; after Yes to the question naming the handle, DeleteRemoteLineNow within waitMs
// (given up on after it, not landing later), and a failure is told with a beep and its cause.
RemoteChangeResult DeleteRemoteLine(const std::string& path, const std::string& handle,
                                    const RemoteChangeSteps& steps, int waitMs = kShareWaitMs,
                                    int lockWaitMs = PresenceWriteOptions{}.lockWaitMs);

}  // namespace zolt
