#include "main/tray_state.h"

#include "core/follow_me.h"
#include "platform/sjis.h"

namespace zolt {

OwnState OwnStateOf(const std::string& status) {
  if (status == Sjis("在席")) return OwnState::Present;
  if (status == Sjis("退席")) return OwnState::Left;
  if (status == Sjis("休止")) return OwnState::Paused;
  return OwnState::Out;
}

std::string OwnStateText(const std::string& status) {
  if (OwnStateOf(status) != OwnState::Out) return status;
  const StatusParts parts = SplitStatus(status);
  std::string text = Sjis("外出 ") + parts.destination;
  // The time text pads the hour with a blank (" 9:30"); a trailing byte of Shift-JIS is never
  // a blank, so the bytes are trimmed as they are.
  const std::size_t first = parts.returnTime.find_first_not_of(' ');
  if (first != std::string::npos) {
    const std::size_t last = parts.returnTime.find_last_not_of(' ');
    text += " (" + parts.returnTime.substr(first, last - first + 1) + Sjis("に戻る)");
  }
  return text;
}

}  // namespace zolt
