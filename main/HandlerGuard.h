// Event handlers of the program's windows run through Guarded: an error that leaves the
// handler is shown in the standard error box and the program goes on.
#pragma once

#include <cstdio>
#include <exception>
#include <utility>

#include "platform/MessageBoxQt.h"
#include "platform/sjis.h"

namespace zolt {

template <typename Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](auto&&...) {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowErrorBox(error);
    }
  };
}

// What runs without the user (a signal, the end of the session): an error goes to standard
// error, as nobody may be there to close a box and the program must be able to end.
template <typename Handler>
auto GuardedUnattended(Handler handler) {
  return [handler = std::move(handler)](auto&&...) {
    try {
      handler();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "zolt: %s\n", Utf8FromSjis(error.what()).c_str());
    }
  };
}

}  // namespace zolt
