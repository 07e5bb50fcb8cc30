#include "core/follow_me.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "core/file_lock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kFullWidthSpace = "\x81\x40";
// A presence file holds one short line per user; anything far larger is not one, and
// rewriting a cut copy of it would lose data.
constexpr std::size_t kMaxPresenceFileBytes = 16u * 1024 * 1024;
// A host name as long as a DNS label; a longer text in a lock file is not shown whole.
constexpr std::size_t kHostNameShownBytes = 63;

// The whole file, or false when it cannot be read or is too large to be a presence file.
bool ReadPresenceBytes(const std::string& path, std::string& bytes) {
  return ReadFileUpTo(path, bytes, kMaxPresenceFileBytes) == FileRead::Whole;
}

// Every writer ends the text with a line end (a lone CR is one). A read that stops short of
// it may have been cut off (by a share that went away mid-read, say), and writing it back
// would drop every later line. Text that a Ctrl-Z ends has its end marked and is whole.
bool LooksCutOff(const std::string& bytes) {
  return !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r' &&
         bytes.find(kCtrlZ) == std::string::npos;
}

// A text without a final line end read the same again a little later was saved so (edited by
// hand), not cut off by the read.
std::atomic<std::chrono::milliseconds::rep> secondReadAfterMs{150};

// The whole file as it stands; false when it cannot be read whole or looks cut off.
bool ReadCompletePresence(const std::string& file, std::string& bytes) {
  if (!ReadPresenceBytes(file, bytes)) return false;
  if (!LooksCutOff(bytes)) return true;
  std::this_thread::sleep_for(std::chrono::milliseconds(secondReadAfterMs.load()));
  std::string again;
  return ReadPresenceBytes(file, again) && again == bytes;
}

// The bytes from a Ctrl-Z on are not read as lines; a rewrite puts them back behind the
// lines as they were, so nothing a peer left there is lost. A lone Ctrl-Z at the very end is
// only an end-of-file byte and is dropped.
std::string BytesAfterEndOfText(const std::string& bytes) {
  std::size_t end = bytes.find(kCtrlZ);
  if (end == std::string::npos || end + 1 == bytes.size()) return {};
  return bytes.substr(end);
}

// A handle that could never be found again once written would get a new line at every
// update: the empty handle, and handles with a byte that the writing rule turns into a blank
// or that ends the text. A handle of blanks is a handle like any other.
bool IsUsableOwnHandle(std::string_view handle) {
  return !handle.empty() &&
         handle.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string_view::npos;
}

}  // namespace

void SetSecondReadWaitForTest(std::chrono::milliseconds wait) {
  secondReadAfterMs = wait.count();
}

const std::string& PresentStatus() {
  static const std::string status = Sjis("在席");
  return status;
}

const std::string& PausedStatus() {
  static const std::string status = Sjis("休止");
  return status;
}

const std::string& LeftStatus() {
  static const std::string status = Sjis("退席");
  return status;
}

std::size_t FindHandleLine(const TextLines& lines, std::string_view handle) {
  if (handle.empty()) return kNoPresenceLine;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > handle.size() && line.compare(0, handle.size(), handle) == 0 &&
        line[handle.size()] == ':') {
      return i;
    }
  }
  return kNoPresenceLine;
}

std::string ComposePresenceLine(std::string_view handle, std::string_view status) {
  std::string line;
  line.reserve(handle.size() + 1 + status.size());
  line.append(handle).append(":").append(status);
  return CutBytes(line, kMaxLineBytes);
}

std::string StatusOfLine(std::string_view line) {
  std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(line.substr(colon + 1));
}

bool IsBlankPresenceHandle(std::string_view handle) {
  std::string rest;
  for (char c : handle) {
    if (c != ' ') rest += c;
  }
  // Byte search, as the handle check of the remote change does.
  for (std::size_t at = rest.find(kFullWidthSpace); at != std::string::npos;
       at = rest.find(kFullWidthSpace)) {
    rest.erase(at, kFullWidthSpace.size());
  }
  return rest.empty();
}

int FindReturnMark(const std::string& statusText) {
  const std::size_t length = statusText.size();
  std::size_t position = 1;  // 1-based
  while (position <= length) {
    position += IsLeadByte(static_cast<unsigned char>(statusText[position - 1])) ? 2 : 1;
    if (position > length) return 0;
    if (statusText[position - 1] == '@') return static_cast<int>(position);
  }
  return 0;
}

StatusParts SplitStatus(std::string_view statusText) {
  StatusParts parts;
  int mark = FindReturnMark(std::string(statusText));
  if (mark == 0) {
    parts.destination = std::string(statusText);
    return parts;
  }
  parts.destination = std::string(statusText.substr(0, static_cast<std::size_t>(mark) - 1));
  parts.returnTime = std::string(statusText.substr(static_cast<std::size_t>(mark)));
  parts.hasReturnMark = true;
  return parts;
}

const std::string& FollowMeErrorText() {
  static const std::string text = Sjis(
      "フォローミーファイルが正しく設定されていません\r"
      "ＬＡＮボタン｜基本設定｜フォローミーＤＩＲ\r"
      "で正しく設定してください");
  return text;
}

std::string PresenceAdviceLine(const PresenceFailure& failure) {
  if (failure.silent) return Sjis("フォローミーＤＩＲの共有が応答しません");
  switch (failure.result) {
    case PresenceWriteResult::Busy:
      if (failure.lockHolder.empty()) return Sjis("ほかのＰＣがフォローミーファイルを使用中です");
      return Sjis("ＰＣ「") + CutWholeChars(failure.lockHolder, kHostNameShownBytes) +
             Sjis("」がフォローミーファイルを使用中です");
    case PresenceWriteResult::WriteFailed:
      if (failure.error == ENOSPC || failure.error == EDQUOT)
        return Sjis("フォローミーＤＩＲの共有に空きがありません");
      return Sjis("フォローミーファイルに書き込めません（読み取り専用か権限がありません）");
    default:
      return {};
  }
}

std::string FollowMeErrorText(const PresenceFailure& failure) {
  const std::string advice = PresenceAdviceLine(failure);
  if (advice.empty()) return FollowMeErrorText();
  return Sjis("フォローミーファイルが正しく設定されていません\r") + advice;
}

std::string PresenceFilePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return ResolvePath(path);
  return ResolvePath(ProgramDir() + path);
}

namespace {

// Reads the file under the presence lock, lets edit change its lines (false: nothing to
// write), and replaces the file by the edited lines.
PresenceWriteResult EditPresenceFile(const std::string& path, const PresenceWriteOptions& options,
                                     const std::function<bool(TextLines&)>& edit,
                                     TextLines* lines) {
  const std::string file = PresenceFilePath(path);
  if (!FileExists(file)) return PresenceWriteResult::Missing;

  FileLockOptions lockOptions;
  lockOptions.waitMs = options.lockWaitMs;
  FileLock lock(LockPathFor(file), lockOptions);
  if (lock.state() == FileLockState::Busy) {
    if (options.lockHolder) *options.lockHolder = LockHolderHost(LockPathFor(file));
    return PresenceWriteResult::Busy;
  }
  if (lock.state() == FileLockState::Unusable) {
    if (options.error) *options.error = lock.error();
    return FileExists(file) ? PresenceWriteResult::WriteFailed : PresenceWriteResult::Missing;
  }

  std::string bytes;
  if (!ReadCompletePresence(file, bytes)) return PresenceWriteResult::Missing;
  TextLines list = SplitTextLines(bytes);
  if (list.empty() && options.refuseEmptyFile) return PresenceWriteResult::Empty;
  if (!edit(list)) {
    if (lines) *lines = std::move(list);
    return PresenceWriteResult::Written;
  }
  const std::string written = JoinTextLines(list) + BytesAfterEndOfText(bytes);
  // Checked last, under the lock, so that a caller who has given up does not see the change
  // land later. A job already inside ReplaceFile (a write stuck on a silent share) cannot be
  // stopped: that change may still land.
  if (options.givenUp && options.givenUp->load()) return PresenceWriteResult::GivenUp;
  if (!ReplaceFile(file, written, 0644, lock.workPath())) {
    if (options.error) *options.error = errno;
    // Judged stale while this update stalled and broken: nothing of it landed, and it may be
    // tried again like one that found the lock busy.
    return lock.StillHeld() ? PresenceWriteResult::WriteFailed : PresenceWriteResult::Busy;
  }
  if (lines) *lines = SplitTextLines(written);  // as every reader now sees them
  return PresenceWriteResult::Written;
}

}  // namespace

PresenceWriteResult WritePresenceLine(const std::string& path, std::string_view handle,
                                      std::string_view line, const PresenceWriteOptions& options,
                                      TextLines* lines, std::size_t* lineIndex) {
  std::size_t index = kNoPresenceLine;
  const PresenceWriteResult result = EditPresenceFile(
      path, options,
      [&](TextLines& list) {
        index = FindHandleLine(list, handle);
        std::string newLine = CutBytes(line, kMaxLineBytes);
        if (index == kNoPresenceLine) {
          list.push_back(std::move(newLine));
          index = list.size() - 1;
        } else {
          list[index] = std::move(newLine);
        }
        return true;
      },
      lines);
  if (result == PresenceWriteResult::Written && lineIndex) *lineIndex = index;
  return result;
}

PresenceWriteResult RemovePresenceLine(const std::string& path, std::string_view handle,
                                       const PresenceWriteOptions& options, TextLines* lines) {
  return EditPresenceFile(
      path, options,
      [&](TextLines& list) {
        const std::size_t index = FindHandleLine(list, handle);
        if (index == kNoPresenceLine) return false;
        list.erase(list.begin() + std::ptrdiff_t(index));
        return true;
      },
      lines);
}

PresenceWriteResult TryUpdateFollowMe(const std::string& handleName,
                                      const std::string& followMeFile, const std::string& status,
                                      const PresenceWriteOptions& options) {
  if (!IsUsableOwnHandle(handleName)) return PresenceWriteResult::NotSetUp;
  PresenceWriteOptions ownUpdate = options;
  ownUpdate.refuseEmptyFile = true;
  return WritePresenceLine(followMeFile, handleName, ComposePresenceLine(handleName, status),
                           ownUpdate);
}

void UpdateFollowMe(const std::string& handleName, const std::string& followMeFile,
                    const std::string& status, bool showErrors) {
  PresenceFailure failure;
  PresenceWriteOptions options;
  options.lockHolder = &failure.lockHolder;
  options.error = &failure.error;
  failure.result = TryUpdateFollowMe(handleName, followMeFile, status, options);
  if (failure.result != PresenceWriteResult::Written && showErrors) {
    ShowMessage(FollowMeErrorText(failure), MessageButtons::Ok);
  }
}

void UpdateFollowMe(const Settings& settings, const std::string& status, bool showErrors) {
  UpdateFollowMe(settings.HandleName, settings.FollowMeFile, status, showErrors);
}

std::string ReadOwnFollowMe(const std::string& path, const std::string& handle) {
  std::string bytes;
  if (!ReadPresenceBytes(PresenceFilePath(path), bytes)) return {};
  TextLines lines = SplitTextLines(bytes);
  std::size_t index = FindHandleLine(lines, handle);
  return index == kNoPresenceLine ? std::string() : StatusOfLine(lines[index]);
}

bool ReadPresenceFile(const std::string& path, TextLines& lines) {
  std::string bytes;
  if (!ReadCompletePresence(PresenceFilePath(path), bytes)) return false;
  lines = SplitTextLines(bytes);
  return true;
}

}  // namespace zolt
