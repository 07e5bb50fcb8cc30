/*
 * Composes a line for another handle and writes or removes it in the presence file through the
 * core's presence line functions. ChangeRemoteLine hands ChangeRemoteLineNow to RunWithin and
 * turns a missing answer into TimedOut; the two Now forms block their caller. An empty file is
 * accepted, and any result but Written comes back as Failed with its reason in failure.
 */
#include "lan/remote_change.h"

#include <atomic>
#include <memory>

#include "core/follow_me.h"
#include "core/share_worker.h"
#include "core/time_text.h"

namespace zolt {

bool IsBlankHandle(std::string_view handle) {
  return IsBlankPresenceHandle(handle);
}

std::string ComposeRemoteLine(std::string_view handle, std::string_view destination,
                              const std::optional<ReturnTime>& returnTime) {
  std::string status(destination);
  // The test is whether a time was given, not its value: a return at 0:00 still gets its "@" part.
  if (returnTime) {
    status += '@';
    status += TimeText(uint16_t(returnTime->hour), uint16_t(returnTime->minute));
  }
  return ComposePresenceLine(handle, status);
}

RemoteChangeResult ChangeRemoteLineNow(const std::string& path, const std::string& handle,
                                       const std::string& line, int lockWaitMs,
                                       const std::atomic<bool>* givenUp) {
  PresenceWriteOptions options;
  options.refuseEmptyFile = false;
  options.lockWaitMs = lockWaitMs;
  options.givenUp = givenUp;
  RemoteChangeResult result;
  // Points into result, so it must be set before the write, and result must outlive it.
  options.lockHolder = &result.failure.lockHolder;
  result.failure.result =
      WritePresenceLine(path, handle, line, options, &result.lines, &result.lineIndex);
  result.outcome = result.failure.result == PresenceWriteResult::Written
                       ? RemoteChangeOutcome::Written
                       : RemoteChangeOutcome::Failed;
  return result;
}

RemoteChangeResult ChangeRemoteLine(const std::string& path, const std::string& handle,
                                    const std::string& line, int waitMs, int lockWaitMs) {
  // Once this call has given up, the change must not land later behind the user's back: the
  // job looks at the flag under the lock, just before it writes.
  auto givenUp = std::make_shared<std::atomic<bool>>(false);
  // The job holds copies and a share in the flag, because it may still be running after this
  // function has returned.
  std::optional<RemoteChangeResult> done = RunWithin<RemoteChangeResult>(
      [path, handle, line, lockWaitMs, givenUp] {
        return ChangeRemoteLineNow(path, handle, line, lockWaitMs, givenUp.get());
      },
      waitMs);
  *givenUp = true;
  if (done) return *done;
  RemoteChangeResult timedOut;
  timedOut.outcome = RemoteChangeOutcome::TimedOut;
  // Marks the failure as no answer from the share; there is no write result to report.
  timedOut.failure.silent = true;
  return timedOut;
}

// Takes no flag to give up by: once started, the removal cannot be called off. lineIndex stays 0,
// as no line is written.
RemoteChangeResult DeleteRemoteLineNow(const std::string& path, const std::string& handle,
                                       int lockWaitMs) {
  PresenceWriteOptions options;
  options.refuseEmptyFile = false;
  options.lockWaitMs = lockWaitMs;
  RemoteChangeResult result;
  options.lockHolder = &result.failure.lockHolder;
  result.failure.result = RemovePresenceLine(path, handle, options, &result.lines);
  result.outcome = result.failure.result == PresenceWriteResult::Written
                       ? RemoteChangeOutcome::Written
                       : RemoteChangeOutcome::Failed;
  return result;
}

}  // namespace zolt
