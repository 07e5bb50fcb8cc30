/*
 * Checks when the program should ask for the xcb platform, decided from three session and platform
 * strings and the command line. A Wayland sign in either session value is enough, unless a
 * platform was named by variable or argument. A table covers the combinations, and a second test
 * covers argv[0].
 */
#include "platform/x11_on_wayland.h"

#include <gtest/gtest.h>

#include <vector>

namespace zolt {
namespace {

struct Case {
  const char* name;
  // Null stands for an unset variable in these three fields, and the table expects an empty string
  // to count the same.
  const char* waylandDisplay;
  const char* sessionType;
  const char* qpaPlatform;
  std::vector<const char*> args;
  bool wantsXcb;
};

TEST(X11OnWayland, XcbOnAWaylandSessionUnlessThePlatformWasNamed) {
  const Case cases[] = {
      {"X session", nullptr, "x11", nullptr, {}, false},
      {"nothing set", nullptr, nullptr, nullptr, {}, false},
      {"wayland display", "wayland-0", nullptr, nullptr, {}, true},
      {"session type only", nullptr, "wayland", nullptr, {}, true},
      {"empty wayland display", "", "x11", nullptr, {}, false},
      {"platform variable", "wayland-0", "wayland", "wayland", {}, false},
      {"empty platform variable", "wayland-0", nullptr, "", {}, true},
      {"-platform argument", "wayland-0", nullptr, nullptr, {"-platform", "wayland"}, false},
      {"--platform argument", "wayland-0", nullptr, nullptr, {"--platform", "offscreen"}, false},
      {"other arguments", "wayland-0", nullptr, nullptr, {"-style", "fusion", "platform"}, true},
  };
  for (const Case& c : cases) {
    // The program name takes index 0, so the row's arguments start at 1 and the count passed
    // includes it.
    std::vector<const char*> argv = {"zolt"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(WantsXcbPlatform(c.waylandDisplay, c.sessionType, c.qpaPlatform, int(argv.size()),
                               argv.data()),
              c.wantsXcb)
        << c.name;
  }
}

TEST(X11OnWayland, ProgramNameIsNotAnArgument) {
  // Spelled like the option, but at index 0 with a count of 1, so xcb is still wanted.
  const char* argv[] = {"-platform"};
  EXPECT_TRUE(WantsXcbPlatform("wayland-0", nullptr, nullptr, 1, argv));
}

}  // namespace
}  // namespace zolt
