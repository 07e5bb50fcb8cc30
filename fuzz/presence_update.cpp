// The own update and the read-back on arbitrary presence files, handles and statuses.
// Input: one byte handle length (mod 12), the handle, one byte status length, the status,
// then the bytes of the file.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/follow_me.h"
#include "platform/files.h"
#include "platform/text_lines.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Kept on the heap for the whole run, so that the clean-up at exit can still name it.
const std::string& ScratchDir() {
  static const std::string* dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zolt-fuzz-presence-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    auto* made = new std::string(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return made;
  }();
  return *dir;
}

const std::string& ScratchFile() {
  static const std::string* file = new std::string(ScratchDir() + "/FOLLOWME.DAT");
  return *file;
}

std::string_view Take(std::string_view& input, std::size_t count) {
  std::string_view part = input.substr(0, std::min(count, input.size()));
  input.remove_prefix(part.size());
  return part;
}

bool HandleIsUsable(std::string_view handle) {
  return !handle.empty() &&
         handle.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file never changes under the update here: the share's moment before a second read
  // would only slow the run down.
  static const bool noWait = (zolt::SetSecondReadWaitForTest(std::chrono::milliseconds(0)), true);
  (void)noWait;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const std::size_t handleLength = static_cast<unsigned char>(input[0]) % 12;
  input.remove_prefix(1);
  const std::string handle(Take(input, handleLength));
  const std::size_t statusLength = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  if (!input.empty()) input.remove_prefix(1);
  const std::string status(Take(input, statusLength));
  const std::string before(input);

  const std::string& file = ScratchFile();
  Check(zolt::ReplaceFile(file, before));
  const zolt::TextLines linesBefore = zolt::SplitTextLines(before);

  // Reading never fails loudly and finds what the reading rule finds.
  const std::size_t ownBefore = zolt::FindHandleLine(linesBefore, handle);
  Check(zolt::ReadOwnFollowMe(file, handle) ==
        (ownBefore == zolt::kNoPresenceLine ? "" : zolt::StatusOfLine(linesBefore[ownBefore])));

  const zolt::PresenceWriteResult result = zolt::TryUpdateFollowMe(handle, file, status);
  std::string after;
  Check(zolt::ReadWholeFile(file, after));
  // A text without a final line end that reads the same twice is taken as it stands (the
  // file here never changes under the update).
  if (!HandleIsUsable(handle) || linesBefore.empty()) {
    Check(result != zolt::PresenceWriteResult::Written);
    Check(after == before);  // a refused update leaves the file byte for byte
    return 0;
  }
  Check(result == zolt::PresenceWriteResult::Written);

  // Every other line is kept in its place; the own line is replaced or appended once.
  const std::string ownLine =
      zolt::SplitTextLines(zolt::JoinTextLines({zolt::ComposePresenceLine(handle, status)}))[0];
  zolt::TextLines expected = linesBefore;
  if (ownBefore == zolt::kNoPresenceLine) {
    expected.push_back(ownLine);
  } else {
    expected[ownBefore] = ownLine;
  }
  Check(zolt::SplitTextLines(after) == expected);
  Check(zolt::ReadOwnFollowMe(file, handle) == zolt::StatusOfLine(ownLine));

  // What lay behind a Ctrl-Z is still there, byte for byte.
  const std::size_t endBefore = before.find('\x1A');
  if (endBefore != std::string::npos && endBefore + 1 < before.size()) {
    const std::size_t endAfter = after.find('\x1A');
    Check(endAfter != std::string::npos && after.substr(endAfter) == before.substr(endBefore));
  }
  return 0;
}
