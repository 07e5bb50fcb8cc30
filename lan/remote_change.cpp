#include "lan/remote_change.h"

#include <atomic>
#include <memory>

#include "core/follow_me.h"
#include "core/time_text.h"
#include "lan/background_call.h"

namespace zolt {

bool IsBlankHandle(std::string_view handle) {
  return IsBlankPresenceHandle(handle);
}

std::string ComposeRemoteLine(std::string_view handle, std::string_view destination,
                              const std::optional<ReturnTime>& returnTime) {
  std::string status(destination);
  if (returnTime) {
    status += '@';
    status += TimeText(uint16_t(returnTime->hour), uint16_t(returnTime->minute));
  }
  return ComposePresenceLine(handle, status);
}

RemoteChangeResult ChangeRemoteLine(const std::string& path, const std::string& handle,
                                    const std::string& line, int waitMs, int lockWaitMs) {
  // Once this call has given up, the change must not land later behind the user's back: the
  // job looks at the flag under the lock, just before it writes.
  auto givenUp = std::make_shared<std::atomic<bool>>(false);
  BackgroundCall<RemoteChangeResult> call;
  call.Start([path, handle, line, lockWaitMs, givenUp] {
    PresenceWriteOptions options;
    options.refuseEmptyFile = false;
    options.lockWaitMs = lockWaitMs;
    options.givenUp = givenUp.get();
    RemoteChangeResult result;
    const PresenceWriteResult written =
        WritePresenceLine(path, handle, line, options, &result.lines, &result.lineIndex);
    result.outcome = written == PresenceWriteResult::Written ? RemoteChangeOutcome::Written
                                                             : RemoteChangeOutcome::Failed;
    return result;
  });
  if (!call.WaitFor(waitMs)) *givenUp = true;
  // A result that came in the meantime still counts.
  if (std::optional<RemoteChangeResult> done = call.Take()) return *done;
  return {RemoteChangeOutcome::TimedOut, {}, 0};
}

}  // namespace zolt
