// Event handlers of the program's windows run through Guarded: an error that leaves the
// handler is shown in the standard error box and the program goes on.
#pragma once

#include <exception>
#include <utility>

#include "platform/MessageBoxQt.h"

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

}  // namespace zolt
