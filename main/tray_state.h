// What the tray icon says of the user's own presence status, without a window: its state,
// which picks the icon's mark, and the tooltip's words for it (Shift-JIS).
#pragma once

#include <string>

namespace zolt {

enum class OwnState { Present, Left, Paused, Out };

OwnState OwnStateOf(const std::string& status);

// "在席", "退席" and "休止" as they are; an absence as "外出 <destination>", with
// " (<return time>に戻る)" when it has a return time.
std::string OwnStateText(const std::string& status);

}  // namespace zolt
