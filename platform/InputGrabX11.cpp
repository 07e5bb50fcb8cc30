/*
 * Sends grab requests over the X connection borrowed from Qt and turns the server's replies into a
 * bool. Each public function asks for the connection anew and does nothing without one. The grabs
 * and the atom lookup wait for their reply; the offer's message and the ungrabs have none to wait
 * for, so they are flushed instead.
 */
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "platform/InputGrab.h"

namespace zolt {
namespace {

xcb_connection_t* QtConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Serves both kinds of grab reply, which each carry a status. A null reply, as after a lost
// connection, counts as refused. xcb leaves freeing a reply to its receiver, so this takes it
// over.
template <typename Reply>
bool Granted(Reply* reply) {
  const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  return granted;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

}  // namespace

bool OfferKeyboardGrabToCompositor(WId window) {
  xcb_connection_t* connection = QtConnection();
  if (!connection || !window) return false;
  const xcb_atom_t type = Atom(connection, "_XWAYLAND_MAY_GRAB_KEYBOARD");
  if (type == XCB_ATOM_NONE) return false;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = xcb_window_t(window);
  message.type = type;
  message.data.data32[0] = 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // The event goes to the root window under the substructure masks, so that whoever manages the
  // root's children receives it; message.window names the window meant.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  return true;
}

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
    // Without the flush the request could wait in the output buffer while the keyboard stays
    // grabbed.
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
