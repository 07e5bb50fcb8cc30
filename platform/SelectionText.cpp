/*
 * Reads a selection by asking its owner to convert it into a property on a window of ours, then
 * fetching that property. The caller is blocked meanwhile: the UTF-8 request and the Latin-1 one
 * after it run in turn under one common deadline. Both use the same window and property, so each
 * conversion first clears away what an earlier one left.
 */
#include "platform/SelectionText.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

#include "platform/X11Connection.h"

namespace zolt {
namespace {

Atom Intern(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

// The requests go to an unmapped window of our own, made once.
Window RequestorWindow(Display* display) {
  // Made on the display of the first call and reused whatever display is passed later, so callers
  // must keep to one connection.
  static const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
  return window;
}

// Waits for the owner's answer to our request, at most until the deadline.
bool AwaitSelectionNotify(Display* display, Window window,
                          std::chrono::steady_clock::time_point until, XEvent& event) {
  for (;;) {
    // Checked before the time, so an answer already here is taken even when the deadline has
    // passed.
    if (XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    // Sleeps in slices of at most 50 ms before looking at the queue again: with 120 ms left, at
    // most 50, 50 and then 20.
    poll(&fd, 1, int(std::min<long long>(left, 50)));
  }
}

std::optional<QString> Convert(Display* display, Atom selection, Atom target, Atom property,
                               std::chrono::steady_clock::time_point until) {
  const Window window = RequestorWindow(display);
  XEvent event;
  while (XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
  }  // late answers to requests given up on
  // Text left over from an earlier answer could otherwise be read as this one's.
  XDeleteProperty(display, window, property);
  XConvertSelection(display, selection, target, property, window, CurrentTime);
  XFlush(display);
  if (!AwaitSelectionNotify(display, window, until, event)) return {};
  if (event.xselection.property == None) return {};  // refused, or the owner is gone
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // At most 64 MB; an answer in pieces (INCR, for very large texts) is not taken.
  const int status = XGetWindowProperty(display, window, property, 0, 16L * 1024 * 1024, True,
                                        AnyPropertyType, &type, &format, &items, &after, &data);
  std::optional<QString> text;
  // Format 8 means bytes; a property that was never written reports format 0 and gives nothing,
  // while an empty text gives an empty string.
  if (status == Success && data && format == 8 && type != Intern(display, "INCR")) {
    const char* bytes = reinterpret_cast<const char*>(data);
    text = target == XA_STRING ? QString::fromLatin1(bytes, qsizetype(items))
                               : QString::fromUtf8(bytes, qsizetype(items));
  }
  if (data) XFree(data);
  return text;
}

}  // namespace

std::optional<QString> ReadSelectionText(Selection selection, int deadlineMs) {
  Display* display = SharedXDisplay();
  if (!display) return {};
  const Atom which = selection == Selection::Clipboard ? Intern(display, "CLIPBOARD") : XA_PRIMARY;
  if (XGetSelectionOwner(display, which) == None) return {};
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  const Atom property = Intern(display, "ZOLT_SELECTION");
  // An empty text counts as an answer and ends here. Otherwise Latin-1 gets only the time left:
  // after 400 of 1000 ms, 600 remain.
  if (std::optional<QString> text =
          Convert(display, which, Intern(display, "UTF8_STRING"), property, until))
    return text;
  return Convert(display, which, XA_STRING, property, until);
}

}  // namespace zolt
