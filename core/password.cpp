/*
 * Shortens typed passwords to the byte limit.
 */
#include "core/password.h"

#include "core/settings.h"
#include "platform/sjis.h"

namespace zolt {

std::string CutPassword(std::string_view typed) {
  // A two-byte character straddling the limit is dropped whole.
  return CutWholeChars(typed, kMaxPasswordBytes);
}

}  // namespace zolt
