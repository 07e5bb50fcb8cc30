#include "lan/remote_change.h"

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
  std::optional<RemoteChangeResult> done = RunBounded<RemoteChangeResult>(
      [path, handle, line, lockWaitMs] {
        PresenceWriteOptions options;
        options.refuseEmptyFile = false;
        options.lockWaitMs = lockWaitMs;
        RemoteChangeResult result;
        const PresenceWriteResult written =
            WritePresenceLine(path, handle, line, options, &result.lines, &result.lineIndex);
        result.outcome = written == PresenceWriteResult::Written ? RemoteChangeOutcome::Written
                                                                 : RemoteChangeOutcome::Failed;
        return result;
      },
      waitMs);
  if (!done) return {RemoteChangeOutcome::TimedOut, {}, 0};
  return *done;
}

}  // namespace zolt
