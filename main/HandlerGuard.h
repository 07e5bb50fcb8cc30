// Event handlers of the program's windows run through Guarded: an error that leaves the
// handler is shown in the standard error box and the program goes on.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "platform/sjis.h"
#include "widgets/MessageBoxQt.h"

namespace zolt {

// An error text (Shift-JIS) on standard error, for where no box can wait for the user.
inline void ReportOnStandardError(const std::string& sjisText) {
  std::fprintf(stderr, "zolt: %s\n", Utf8FromSjis(sjisText).c_str());
}

// The handler, with an error that leaves it given to report.
template <typename Report, typename Handler>
auto GuardedWith(Report report, Handler handler) {
  return [report = std::move(report), handler = std::move(handler)](auto&&...) {
    try {
      handler();
    } catch (const std::exception& error) {
      report(error);
    }
  };
}

template <typename Handler>
auto Guarded(Handler handler) {
  return GuardedWith([](const std::exception& error) { ShowErrorBox(error); }, std::move(handler));
}

// What runs without the user (a signal, the end of the session): an error goes to standard
// error, as nobody may be there to close a box and the program must be able to end.
template <typename Handler>
auto GuardedUnattended(Handler handler) {
  return GuardedWith([](const std::exception& error) { ReportOnStandardError(error.what()); },
                     std::move(handler));
}

}  // namespace zolt
