// The stored form of the password in ZOLT.INI when Scramble is on: two printable
// single-byte characters per password byte, made with a key 0..12 that is stored as Kvel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zolt {

// Character j (from 1) of a scrambled text uses entry (j - 1 + key) mod 13. Each entry plus
// 0..15 is a printable single byte (0x21..0x7E or 0xA1..0xDF) with no meaning in an INI
// line. Fixed for good: settings files depend on these values.
extern const std::array<uint16_t, 13> ScrambleOffsets;

// The first 8 bytes of password, each as (high nibble + offset, low nibble + offset):
// 2n bytes. A key outside 0..12 indexes by its non-negative remainder.
std::string ScramblePassword(const std::string& password, int key);
// The reverse over the first 16 bytes of text (an odd last byte is ignored); any text gives
// a defined result of at most 8 bytes.
std::string UnscramblePassword(const std::string& text, int key);

}  // namespace zolt
