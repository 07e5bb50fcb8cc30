#include "core/scramble.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace zolt {
namespace {

constexpr int kKeys = 13;

// A byte that an INI line keeps as written: printable, single-byte in Shift-JIS, no blank
// (values are trimmed) and none of the characters that INI readers treat specially.
bool KeptByIniLine(unsigned code) {
  const bool printable = (code >= 0x21 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
  return printable && std::string_view("\"';=[]\\#").find(char(code)) == std::string_view::npos;
}

TEST(Scramble, OffsetsAreDistinctAndEveryNibbleLandsOnAKeptByte) {
  EXPECT_EQ(std::set<uint16_t>(ScrambleOffsets.begin(), ScrambleOffsets.end()).size(),
            ScrambleOffsets.size());
  for (uint16_t offset : ScrambleOffsets)
    for (unsigned nibble = 0; nibble < 16; ++nibble)
      EXPECT_TRUE(KeptByIniLine(offset + nibble)) << std::hex << offset << "+" << nibble;
}

TEST(Scramble, EveryByteValueComesBackWithEveryKey) {
  for (int key = 0; key < kKeys; ++key) {
    for (int first = 0; first < 256; first += 8) {
      std::string password;
      for (int b = first; b < first + 8; ++b) password.push_back(char(b));
      const std::string text = ScramblePassword(password, key);
      ASSERT_EQ(text.size(), 16u);
      for (char c : text) EXPECT_TRUE(KeptByIniLine(static_cast<unsigned char>(c)));
      EXPECT_EQ(UnscramblePassword(text, key), password) << "key " << key << " from " << first;
    }
  }
}

// Character j (from 1) uses entry (j - 1 + key) mod 13: the key shifts along the table.
TEST(Scramble, KeyPicksTheStartingEntryAndWrapsAroundTheTable) {
  const std::string text = ScramblePassword(std::string(1, '\x00') + "\xFF", 12);
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(text[0]), ScrambleOffsets[12]);
  EXPECT_EQ(static_cast<unsigned char>(text[1]), ScrambleOffsets[0]);
  EXPECT_EQ(static_cast<unsigned char>(text[2]), ScrambleOffsets[1] + 15);
  EXPECT_EQ(static_cast<unsigned char>(text[3]), ScrambleOffsets[2] + 15);
  EXPECT_NE(ScramblePassword("abc", 2), ScramblePassword("abc", 11));
}

TEST(Scramble, LengthsFollowThePasswordAndTheStoredText) {
  EXPECT_EQ(ScramblePassword("", 5), "");
  EXPECT_EQ(UnscramblePassword("", 5), "");
  EXPECT_EQ(ScramblePassword("abc", 0).size(), 6u);
  EXPECT_EQ(ScramblePassword("abcdefghij", 0), ScramblePassword("abcdefgh", 0));
  const std::string stored = ScramblePassword("abcdefgh", 3);
  EXPECT_EQ(UnscramblePassword(stored.substr(0, 15), 3), "abcdefg");
  EXPECT_EQ(UnscramblePassword(stored + "extra", 3), "abcdefgh");
}

// Keys from a hand-edited file index by their non-negative remainder.
TEST(Scramble, KeysOutsideTheTableUseTheirRemainder) {
  const std::string password = "Pa55w0rd";
  for (int key : {-1, -13, -14, 13, 25, 32767, -32768, 2147483647, -2147483647 - 1}) {
    const int same = ((key % kKeys) + kKeys) % kKeys;
    EXPECT_EQ(ScramblePassword(password, key), ScramblePassword(password, same)) << key;
    EXPECT_EQ(UnscramblePassword(ScramblePassword(password, key), key), password) << key;
  }
}

// Any stored text, odd lengths and bytes below the offsets included, gives the same defined
// bytes: each pair is read back as (high - offset) * 16 + (low - offset), mod 256.
TEST(Scramble, GarbageUnscramblesToDefinedBytes) {
  const std::string garbage("\x00\x01\xFF\x7F\x20", 5);
  const std::string result = UnscramblePassword(garbage, 4);
  ASSERT_EQ(result.size(), 2u);
  const auto expect = [](unsigned high, unsigned low, unsigned oh, unsigned ol) {
    return char(((high - oh) * 16 + (low - ol)) & 0xFF);
  };
  EXPECT_EQ(result[0], expect(0x00, 0x01, ScrambleOffsets[4], ScrambleOffsets[5]));
  EXPECT_EQ(result[1], expect(0xFF, 0x7F, ScrambleOffsets[6], ScrambleOffsets[7]));
}

}  // namespace
}  // namespace zolt
