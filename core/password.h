// The password as the system keeps it. The settings dialog, the settings file and the
// password prompt cut it the same way, so that the prompt accepts exactly what was typed
// in the settings dialog.
#pragma once

#include <string>
#include <string_view>

namespace zolt {

// At most kMaxPasswordBytes (Shift-JIS), never ending in half a two-byte character: a half
// character could be stored, but never typed again.
std::string CutPassword(std::string_view typed);

}  // namespace zolt
