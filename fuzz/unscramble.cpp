// Unscrambling stored passwords of any bytes and any key from a hand-edited settings file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/scramble.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int key = int(int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                              uint32_t(data[3]) << 24));
  const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

  const std::string password = zolt::UnscramblePassword(text, key);
  Check(password.size() == std::min<std::size_t>(text.size(), 16) / 2);

  // Whatever came out scrambles to printable single bytes and back to itself.
  const std::string stored = zolt::ScramblePassword(password, key);
  Check(stored.size() == 2 * password.size());
  for (char c : stored) {
    const auto code = static_cast<unsigned char>(c);
    Check((code >= 0x21 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF));
  }
  Check(zolt::UnscramblePassword(stored, key) == password);
  // Scrambling the input itself (as a password) round-trips too.
  Check(zolt::UnscramblePassword(zolt::ScramblePassword(text, key), key) == text.substr(0, 8));
  return 0;
}
