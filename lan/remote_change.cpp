/*
 * Changes or deletes another handle's line in the presence file and tells the user when that
 * fails. ChangeRemoteDestination and DeleteRemoteLine first check the handle and ask their
 * questions, then pass the work to AwaitOrGiveUp, which limits the wait. The work itself is done
 * by the functions ending in Now, which block and report through a RemoteChangeResult. A shared
 * flag links the waiting side and the job, so that a job given up on can stop before it writes.
 * TellFailure comes last and stays silent when there is nothing to explain.
 */
#include "lan/remote_change.h"

#include <atomic>
#include <memory>

#include "core/follow_me.h"
#include "core/share_worker.h"
#include "core/time_text.h"
#include "platform/message_box.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

std::optional<RemoteChangeResult> Await(const RemoteChangeAwait& await,
                                        std::function<RemoteChangeResult()> work, int waitMs) {
  // A window can supply its own way of waiting; without one the calling thread blocks in
  // RunWithin.
  if (await) return await(std::move(work), waitMs);
  return RunWithin<RemoteChangeResult>(std::move(work), waitMs);
}

void Refuse(const RemoteChangeSteps& steps, const std::string& text) {
  if (steps.beep) steps.beep();
  ShowMessage(text);
}

// The first line as it stands, then the line naming the cause, or the usual advice.
std::string FailureText(const std::string& firstLine, const PresenceFailure& failure) {
  const std::string advice = PresenceAdviceLine(failure);
  return firstLine + "\r" +
         (advice.empty() ? Sjis("フォローミーＤＩＲを設定し直してください") : advice);
}

// Tells a change or delete that did not land, with a beep.
void TellFailure(const RemoteChangeSteps& steps, const RemoteChangeResult& result,
                 const std::string& firstLine) {
  // NotMade needs no message: the user has either been told of the refusal already or answered No
  // or Cancel.
  if (result.outcome == RemoteChangeOutcome::Written ||
      result.outcome == RemoteChangeOutcome::NotMade) {
    return;
  }
  Refuse(steps, FailureText(firstLine, result.failure));
}

RemoteChangeResult NotMade() {
  RemoteChangeResult result;
  result.outcome = RemoteChangeOutcome::NotMade;
  return result;
}

// The job has handed back nothing at this point, so the result is made up here, with silent set as
// the cause for the message.
RemoteChangeResult TimedOut() {
  RemoteChangeResult result;
  result.outcome = RemoteChangeOutcome::TimedOut;
  result.failure.silent = true;
  return result;
}

// Runs work (handed the flag to stop before its write) within waitMs. Once this call has
// given up, the change must not land later behind the user's back: the job looks at the
// flag under the lock, just before it writes.
RemoteChangeResult AwaitOrGiveUp(
    const RemoteChangeAwait& await,
    std::function<RemoteChangeResult(const std::atomic<bool>* givenUp)> work, int waitMs) {
  // Shared ownership, because the job may outlive this call: the lambda holds its own reference,
  // which keeps the raw pointer given to work valid until the job ends.
  auto givenUp = std::make_shared<std::atomic<bool>>(false);
  std::optional<RemoteChangeResult> done = Await(
      await, [work = std::move(work), givenUp] { return work(givenUp.get()); }, waitMs);
  *givenUp = true;
  // Set only after the wait is over. If the job has finished, the flag no longer matters; if not,
  // this is what stops a late write.
  return done ? *done : TimedOut();
}

RemoteChangeResult Outcome(RemoteChangeResult result) {
  result.outcome = result.failure.result == PresenceWriteResult::Written
                       ? RemoteChangeOutcome::Written
                       : RemoteChangeOutcome::Failed;
  return result;
}

}  // namespace

bool IsBlankHandle(std::string_view handle) {
  return IsBlankPresenceHandle(handle);
}

std::string ComposeRemoteLine(std::string_view handle, std::string_view destination,
                              const std::optional<ReturnTime>& returnTime) {
  // The return time becomes part of the status text: destination X with 14:30 gives "X@14:30".
  std::string status(destination);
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
  // Lets the change go into a file that has no lines yet.
  options.refuseEmptyFile = false;
  options.lockWaitMs = lockWaitMs;
  options.givenUp = givenUp;
  RemoteChangeResult result;
  // These pointers lead into result, which must therefore stay in place until the write has
  // returned; it is moved only after that.
  options.lockHolder = &result.failure.lockHolder;
  options.error = &result.failure.error;
  result.failure.result =
      WritePresenceLine(path, handle, line, options, &result.lines, &result.lineIndex);
  return Outcome(std::move(result));
}

RemoteChangeResult ChangeRemoteLine(const std::string& path, const std::string& handle,
                                    const std::string& line, int waitMs, int lockWaitMs,
                                    const RemoteChangeAwait& await) {
  // The strings are captured by value since the job can still be running after the caller's own
  // are gone. The wait for the lock happens inside the job, so if it lasts longer than waitMs the
  // outcome is TimedOut, not Failed.
  return AwaitOrGiveUp(
      await,
      [path, handle, line, lockWaitMs](const std::atomic<bool>* givenUp) {
        return ChangeRemoteLineNow(path, handle, line, lockWaitMs, givenUp);
      },
      waitMs);
}

RemoteChangeResult DeleteRemoteLineNow(const std::string& path, const std::string& handle,
                                       int lockWaitMs, const std::atomic<bool>* givenUp) {
  PresenceWriteOptions options;
  options.refuseEmptyFile = false;
  options.lockWaitMs = lockWaitMs;
  options.givenUp = givenUp;
  RemoteChangeResult result;
  options.lockHolder = &result.failure.lockHolder;
  options.error = &result.failure.error;
  // No line index is asked for, so lineIndex stays 0 after a delete.
  result.failure.result = RemovePresenceLine(path, handle, options, &result.lines);
  return Outcome(std::move(result));
}

RemoteChangeResult ChangeRemoteDestination(const RemoteChangeRequest& request,
                                           const RemoteChangeSteps& steps, int waitMs,
                                           int lockWaitMs) {
  // Compared before the blank check, so when both handles are empty the user gets this message and
  // not the next one.
  if (request.handle == request.ownHandle) {
    Refuse(steps, Sjis("あなた（リモート先）のハンドルを指定してください"));
    return NotMade();
  }
  if (IsBlankHandle(request.handle)) {
    Refuse(steps, Sjis("正しい LAN ハンドルを指定してください"));
    return NotMade();
  }
  std::optional<ReturnTime> returnTime;
  if (request.withReturnTime) {
    ReturnTime chosen;
    // Without a way to ask, or on Cancel, the change ends here, before the share is touched; it is
    // not written without the time.
    if (!steps.askReturnTime || !steps.askReturnTime(chosen.hour, chosen.minute)) {
      return NotMade();
    }
    returnTime = chosen;
  }
  const std::string line = ComposeRemoteLine(request.handle, request.destination, returnTime);
  const RemoteChangeResult result =
      ChangeRemoteLine(request.file, request.handle, line, waitMs, lockWaitMs, steps.await);
  TellFailure(steps, result, Sjis("行先は変更できませんでした"));
  return result;
}

RemoteChangeResult DeleteRemoteLine(const std::string& path, const std::string& handle,
                                    const RemoteChangeSteps& steps, int waitMs, int lockWaitMs) {
  // Only an empty handle is refused, not one made of spaces as in ChangeRemoteDestination, so
  // deletion of such a line can still be requested.
  if (handle.empty()) {
    Refuse(steps, Sjis("正しい LAN ハンドルを指定してください"));
    return NotMade();
  }
  // A missing question counts as No, so nothing is deleted unconfirmed.
  if (!steps.askYesNo ||
      !steps.askYesNo(
          MessageNaming(Sjis("「%s」の行をフォローミーファイルから削除しますか？"), handle),
          Sjis("行の削除"))) {
    return NotMade();
  }
  // Runs only after Yes, so the time spent on the question does not count towards waitMs.
  const RemoteChangeResult result = AwaitOrGiveUp(
      steps.await,
      [path, handle, lockWaitMs](const std::atomic<bool>* givenUp) {
        return DeleteRemoteLineNow(path, handle, lockWaitMs, givenUp);
      },
      waitMs);
  TellFailure(steps, result, Sjis("行は削除できませんでした"));
  return result;
}

}  // namespace zolt
