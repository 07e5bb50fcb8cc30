#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/InputGrab.h"

namespace zolt {
namespace {

xcb_connection_t* QtConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
bool Granted(Reply* reply) {
  const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  return granted;
}

}  // namespace

bool GrabKeyboard(WId window) {
  xcb_connection_t* connection = QtConnection();
  if (!connection || !window) return false;
  const auto cookie = xcb_grab_keyboard(connection, 1, xcb_window_t(window), XCB_CURRENT_TIME,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  return Granted(xcb_grab_keyboard_reply(connection, cookie, nullptr));
}

bool GrabPointer(WId window) {
  xcb_connection_t* connection = QtConnection();
  if (!connection || !window) return false;
  const uint16_t events =
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
  const auto cookie =
      xcb_grab_pointer(connection, 1, xcb_window_t(window), events, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  return Granted(xcb_grab_pointer_reply(connection, cookie, nullptr));
}

void UngrabKeyboard() {
  if (xcb_connection_t* connection = QtConnection()) {
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
  }
}

void UngrabPointer() {
  if (xcb_connection_t* connection = QtConnection()) {
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
  }
}

}  // namespace zolt
