#include "platform/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace zolt {

FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
  Wait();
}

void FontConfigWarmUp::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace zolt
