#include "core/scramble.h"

#include <algorithm>

#include "core/settings.h"

namespace zolt {

// Windows of 16 bytes inside ">".."M", "^".."~" and the half-width katakana: no blank, quote,
// ";", "=", "[", "]", "\" or "#", so an INI line keeps every character as written.
const std::array<uint16_t, 13> ScrambleOffsets = {0x41, 0xA5, 0x62, 0xB3, 0x3E, 0xC8, 0x6F,
                                                  0xAA, 0x4B, 0xD0, 0x5E, 0xBD, 0x68};

namespace {

constexpr int kTableSize = int(ScrambleOffsets.size());

// Offset for character j (from 1) of a scrambled text; any key, even a negative one.
uint16_t OffsetFor(std::size_t j, int key) {
  const int start = ((key % kTableSize) + kTableSize) % kTableSize;
  return ScrambleOffsets[(std::size_t(start) + j - 1) % ScrambleOffsets.size()];
}

}  // namespace

std::string ScramblePassword(const std::string& password, int key) {
  const std::size_t n = std::min(password.size(), kMaxPasswordBytes);
  std::string text;
  text.reserve(2 * n);
  for (std::size_t i = 1; i <= n; ++i) {
    const auto b = static_cast<unsigned char>(password[i - 1]);
    text.push_back(char((b / 16 + OffsetFor(2 * i - 1, key)) & 0xFF));
    text.push_back(char((b % 16 + OffsetFor(2 * i, key)) & 0xFF));
  }
  return text;
}

std::string UnscramblePassword(const std::string& text, int key) {
  const std::size_t m = std::min(text.size(), 2 * kMaxPasswordBytes) / 2;
  std::string password;
  password.reserve(m);
  for (std::size_t i = 1; i <= m; ++i) {
    // 16-bit wrap-around arithmetic: only the low 8 bits of the sum count.
    const auto high =
        uint16_t(static_cast<unsigned char>(text[2 * i - 2]) - OffsetFor(2 * i - 1, key));
    const auto low = uint16_t(static_cast<unsigned char>(text[2 * i - 1]) - OffsetFor(2 * i, key));
    password.push_back(char(uint16_t(high * 16 + low) & 0xFF));
  }
  return password;
}

}  // namespace zolt
