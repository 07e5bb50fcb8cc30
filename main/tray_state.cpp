#include "main/tray_state.h"

#include "core/follow_me.h"
#include "core/time_text.h"
#include "platform/sjis.h"

namespace zolt {

OwnState OwnStateOf(const std::string& status) {
  if (status == PresentStatus()) return OwnState::Present;
  if (status == LeftStatus()) return OwnState::Left;
  if (status == PausedStatus()) return OwnState::Paused;
  return OwnState::Out;
}

std::string OwnStateText(const std::string& status) {
  if (OwnStateOf(status) != OwnState::Out) return status;
  const StatusParts parts = SplitStatus(status);
  std::string text = Sjis("外出 ") + parts.destination;
  const std::string returnTime = UnpaddedTime(parts.returnTime);
  if (!returnTime.empty()) text += " (" + returnTime + Sjis("に戻る)");
  return text;
}

}  // namespace zolt
