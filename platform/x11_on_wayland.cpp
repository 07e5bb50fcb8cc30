/*
 * Decides from the session's variables and the command line whether Qt should use its xcb
 * platform, and passes the choice on through the environment, which Qt reads when the application
 * object is built.
 */
#include "platform/x11_on_wayland.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zolt {

bool WantsXcbPlatform(const char* waylandDisplay, const char* sessionType, const char* qpaPlatform,
                      int argc, const char* const* argv) {
  const bool wayland = (waylandDisplay && *waylandDisplay) ||
                       (sessionType && std::string_view(sessionType) == "wayland");
  if (!wayland) return false;
  // Qt, too, takes an empty variable for none.
  if (qpaPlatform && *qpaPlatform) return false;
  // Starts at 1 to skip the program name.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--")) arg.remove_prefix(1);  // Qt accepts its options with two dashes
    if (arg == "-platform") return false;
  }
  return true;
}

void ChooseX11OnWayland(int argc, const char* const* argv) {
  if (WantsXcbPlatform(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"),
                       std::getenv("QT_QPA_PLATFORM"), argc, argv)) {
    // Overwriting is needed because the variable may exist but be empty.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
}

}  // namespace zolt
