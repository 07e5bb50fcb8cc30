#include "platform/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <clocale>

namespace zolt {

FontConfigWarmUp::FontConfigWarmUp() {
  // Fontconfig reads numbers through the C library's locale, which the application object
  // sets from the environment while the reading runs: set beforehand, that call changes
  // nothing.
  std::setlocale(LC_ALL, "");
  thread_ = std::thread([] { FcInit(); });
}

FontConfigWarmUp::~FontConfigWarmUp() {
  Wait();
}

void FontConfigWarmUp::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace zolt
