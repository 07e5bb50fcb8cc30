// Types keys into KWin through org_kde_kwin_fake_input, input that KWin counts as the user's
// (its idle notifications and the focused window see it). KWin offers the interface only to
// a program named, by its file name, in the Exec line of a .desktop file with
// X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input. Used by scripts/test-desktops.sh.
//
// Commands on standard input, one a line, each answered by one line:
//   key    Shift_L pressed and released (input that changes nothing) -> "ok"
//   char   "x" pressed and released (a character key)                 -> "ok"
//   meta   Meta (left) pressed and released (Plasma's launcher key)   -> "ok"
// Prints "ready" once the interface is bound, "failed: why" (and ends) otherwise.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "fake-input-client-protocol.h"

namespace {

constexpr uint32_t kKeyboardSince = 4;  // keyboard_key came with version 4

struct Globals {
  org_kde_kwin_fake_input* fake_input = nullptr;
  uint32_t version = 0;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto* globals = static_cast<Globals*>(data);
  if (globals->fake_input || std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0) {
    return;
  }
  globals->version = version < kKeyboardSince ? version : kKeyboardSince;
  globals->fake_input = static_cast<org_kde_kwin_fake_input*>(
      wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, globals->version));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registry_listener = {OnGlobal, OnGlobalRemove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::printf("failed: no Wayland compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &globals);
  wl_display_roundtrip(display);
  if (!globals.fake_input || globals.version < kKeyboardSince) {
    std::printf("failed: the compositor offers no org_kde_kwin_fake_input (version %u) to us\n",
                globals.version);
    wl_display_disconnect(display);
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(globals.fake_input, "kwin_fake_key", "desktop tests");
  if (wl_display_roundtrip(display) < 0) {
    std::printf("failed: the compositor closed the connection\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string command;
  while (std::getline(std::cin, command)) {
    uint32_t key = 0;
    if (command == "key") key = KEY_LEFTSHIFT;
    if (command == "char") key = KEY_X;
    if (command == "meta") key = KEY_LEFTMETA;
    if (key == 0) {
      std::printf("failed: unknown command %s\n", command.c_str());
    } else {
      org_kde_kwin_fake_input_keyboard_key(globals.fake_input, key, WL_KEYBOARD_KEY_STATE_PRESSED);
      org_kde_kwin_fake_input_keyboard_key(globals.fake_input, key, WL_KEYBOARD_KEY_STATE_RELEASED);
      std::printf(wl_display_roundtrip(display) < 0 ? "failed: connection lost\n" : "ok\n");
    }
    std::fflush(stdout);
  }
  org_kde_kwin_fake_input_destroy(globals.fake_input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
