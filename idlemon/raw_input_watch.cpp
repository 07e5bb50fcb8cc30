#include "raw_input_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace idlemon {
namespace {

// Xlib's default I/O error handler ends the process. For the watch's own connection a
// lost server must only end the watch, so the process-wide handler passes our display
// through (Xlib then calls the per-display exit handler below) and leaves every other
// display to the handler that was there before. After that Xlib keeps the connection
// locked for the thread that saw the loss (and unlocks its inner mutex once more than it
// locked it, which thread checkers report); that thread is the only user and closes it.
std::atomic<Display*> watched_display{nullptr};
XIOErrorHandler previous_io_error_handler = nullptr;

int HandleIoError(Display* display) {
  if (display == watched_display.load()) return 0;
  if (previous_io_error_handler) return previous_io_error_handler(display);
  return 0;
}

bool io_error_handler_installed = false;

// Called by Start only, which its caller serialises.
void InstallIoErrorHandlerOnce() {
  if (io_error_handler_installed) return;
  previous_io_error_handler = XSetIOErrorHandler(HandleIoError);
  io_error_handler_installed = true;
}

void MarkConnectionLost(Display*, void* lost_flag) {
  static_cast<std::atomic<bool>*>(lost_flag)->store(true);
}

// XInput 2.1 and later deliver raw events even while another client grabs the device;
// 2.0 is enough for the watch to work at all.
bool HasXInput2(Display* display, int* opcode) {
  int first_event = 0;
  int first_error = 0;
  if (!XQueryExtension(display, "XInputExtension", opcode, &first_event, &first_error)) {
    return false;
  }
  int major = 2;
  int minor = 2;
  return XIQueryVersion(display, &major, &minor) == Success && major >= 2;
}

void SelectRawInput(Display* display) {
  unsigned char mask_bits[XIMaskLen(XI_LASTEVENT)] = {};
  // Every input event counts, releases too: a key held down and let go is input.
  XISetMask(mask_bits, XI_RawKeyPress);
  XISetMask(mask_bits, XI_RawKeyRelease);
  XISetMask(mask_bits, XI_RawButtonPress);
  XISetMask(mask_bits, XI_RawButtonRelease);
  XISetMask(mask_bits, XI_RawMotion);
  XIEventMask mask;
  mask.deviceid = XIAllMasterDevices;
  mask.mask_len = sizeof(mask_bits);
  mask.mask = mask_bits;
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  // Once the install returns, the server already delivers the events.
  XSync(display, False);
}

}  // namespace

void RawInputWatch::RestoreIoErrorHandler() noexcept {
  if (!io_error_handler_installed) return;
  const XIOErrorHandler current = XSetIOErrorHandler(previous_io_error_handler);
  if (current != HandleIoError) XSetIOErrorHandler(current);  // someone replaced ours
  io_error_handler_installed = false;
}

bool RawInputWatch::Start(InputHandler on_input) noexcept {
  if (running()) return false;
  InstallIoErrorHandlerOnce();
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  connection_lost_.store(false);
  watched_display.store(display_);
  XSetIOErrorExitHandler(display_, MarkConnectionLost, &connection_lost_);
  if (!HasXInput2(display_, &xi_opcode_)) {
    CloseAll();
    return false;
  }
  SelectRawInput(display_);
  on_input_ = on_input;
  if (!thread_.Start(Body, this)) {
    CloseAll();
    return false;
  }
  return true;
}

void RawInputWatch::Stop() noexcept {
  if (!running()) return;
  if (thread_.forked()) {
    // The connection is the parent's: XCloseDisplay would send on it and read the parent's
    // replies, so only the child's copy of its descriptor is closed.
    close(ConnectionNumber(display_));
    thread_.Stop();
    display_ = nullptr;
    on_input_ = nullptr;
    return;
  }
  if (!thread_.Stop()) return;  // stopped from within the watch thread, which goes on
  display_ = nullptr;           // closed by the thread itself
  on_input_ = nullptr;
}

// Closes what a start left open before the watch thread took the connection over.
void RawInputWatch::CloseAll() noexcept {
  if (display_) {
    XCloseDisplay(display_);
    watched_display.store(nullptr);
    display_ = nullptr;
  }
  on_input_ = nullptr;
}

void RawInputWatch::Body(void* self) noexcept {
  static_cast<RawInputWatch*>(self)->Run();
}

void RawInputWatch::Run() noexcept {
  WatchEvents();
  // After a lost connection Xlib only lets the thread that saw the loss close it, so the
  // connection is always closed here.
  XCloseDisplay(display_);
  watched_display.store(nullptr);
}

void RawInputWatch::WatchEvents() noexcept {
  const int x_fd = ConnectionNumber(display_);
  bool hung_up = false;
  for (;;) {
    while (!connection_lost_.load() && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      // Only raw events were selected; their data is never needed, just their arrival.
      if (event.type == GenericEvent && event.xcookie.extension == xi_opcode_) on_input_();
    }
    // A dead connection must end the thread rather than wake poll() for ever.
    if (connection_lost_.load() || hung_up) return;
    pollfd fds[2] = {{x_fd, POLLIN, 0}, {thread_.wake_fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    hung_up = (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }
}

}  // namespace idlemon
