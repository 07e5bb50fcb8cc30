/*
 * Tells whether the X keyboard or pointer can be grabbed by briefly grabbing it, and holds the
 * keyboard on a separate connection until Release().
 */
#include "support/x_grab_probe.h"

#include <X11/Xlib.h>

namespace zolt::test {
namespace {

// Each probe is a client of its own: its grab goes with its connection.
bool Grabbed(bool keyboard) {
  Display* client = XOpenDisplay(nullptr);
  // With no display the answer is false, the same as when another client holds the grab.
  if (!client) return false;
  const Window root = DefaultRootWindow(client);
  const int status =
      keyboard ? XGrabKeyboard(client, root, False, GrabModeAsync, GrabModeAsync, CurrentTime)
               : XGrabPointer(client, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                              None, None, CurrentTime);
  XCloseDisplay(client);
  return status == GrabSuccess;
}

}  // namespace

bool KeyboardFree() {
  return Grabbed(true);
}

bool PointerFree() {
  return Grabbed(false);
}

KeyboardHold::KeyboardHold() {
  Display* client = XOpenDisplay(nullptr);
  if (!client) return;
  if (XGrabKeyboard(client, DefaultRootWindow(client), False, GrabModeAsync, GrabModeAsync,
                    CurrentTime) != GrabSuccess) {
    XCloseDisplay(client);
    return;
  }
  XSync(client, False);
  // Kept only after a successful grab; the open connection is what holds the keyboard.
  display_ = client;
}

void KeyboardHold::Release() {
  if (!display_) return;
  XCloseDisplay(static_cast<Display*>(display_));
  // A second Release() now returns early instead of closing the connection twice.
  display_ = nullptr;
}

}  // namespace zolt::test
