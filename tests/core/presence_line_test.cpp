// The presence line rules: which line belongs to a handle, the composed line, the return mark.
#include <gtest/gtest.h>

#include "core/follow_me.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

TEST(FindHandleLine, MatchesHandleFollowedDirectlyByColon) {
  const TextLines lines = {"ABC:x", "XAB:y", "AB", "ab:z", "AB:own", "AB:second"};
  struct Case {
    const char* handle;
    std::size_t expected;
  };
  const Case cases[] = {
      {"AB", 4},                // not ABC, not XAB, not the colon-less "AB", not "ab"
      {"ABC", 0},               //
      {"ab", 3},                // letter case counts
      {"A", kNoPresenceLine},   // a prefix of a handle is not the handle
      {"", kNoPresenceLine},    // an empty handle has no line
      {"AB:", kNoPresenceLine}  // "AB::" would be needed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindHandleLine(lines, c.handle), c.expected) << c.handle;
  }
  EXPECT_EQ(FindHandleLine({":status"}, ""), kNoPresenceLine);
}

TEST(PresenceLine, ComposeCutsTo255BytesAndStatusIsAfterFirstColon) {
  EXPECT_EQ(ComposePresenceLine("AB", Sjis("在席")), "AB:" + Sjis("在席"));
  const std::string longLine = ComposePresenceLine("HANDLE", std::string(300, 'x'));
  EXPECT_EQ(longLine, "HANDLE:" + std::string(255 - 7, 'x'));

  EXPECT_EQ(StatusOfLine("AB:" + Sjis("食堂") + "@14:05"), Sjis("食堂") + "@14:05");
  EXPECT_EQ(StatusOfLine("AB:a:b"), "a:b");
  EXPECT_EQ(StatusOfLine("no colon"), "");
  EXPECT_EQ(StatusOfLine("AB:"), "");
}

TEST(IsBlankPresenceHandle, HalfAndFullWidthSpacesOnly) {
  EXPECT_TRUE(IsBlankPresenceHandle(""));
  EXPECT_TRUE(IsBlankPresenceHandle("   "));
  EXPECT_TRUE(IsBlankPresenceHandle("\x81\x40 \x81\x40"));
  EXPECT_FALSE(IsBlankPresenceHandle(" A "));
  EXPECT_FALSE(IsBlankPresenceHandle("\x81"));  // a lone lead byte is not a space
  EXPECT_FALSE(IsBlankPresenceHandle("\t"));
}

TEST(FindReturnMark, ScansCharactersFromTheSecond) {
  const std::string shokudo = Sjis("食堂");       // 4 bytes
  const std::string threeChars = Sjis("会議室");  // 6 bytes
  const std::string fullWidthSpace = "\x81\x40";  // second byte is "@"
  struct Case {
    std::string text;
    int expected;
  };
  const Case cases[] = {
      {"", 0},
      {Sjis("在席"), 0},
      {"@ 9:05", 0},                             // position 1 is never the mark
      {"@@", 2},                                 //
      {"A@", 2},                                 //
      {threeChars + "@14:05", 7},                // 6-byte destination
      {shokudo + fullWidthSpace + "@ 9:05", 7},  // the real "@", not 0x81 0x40
      {fullWidthSpace + "x", 0},                 // 0x40 as a second byte
      {"AB\x81", 0},                             // lone lead byte at the end
      {"\x81@", 0},                              // "@" eaten as a second byte
      {"A\x81", 0},                              //
      {std::string("\x00@", 2), 2},              // NUL is an ordinary byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindReturnMark(c.text), c.expected) << Utf8FromSjis(c.text);
  }
}

TEST(SplitStatus, DestinationBeforeAndReturnTimeAfterTheMark) {
  const std::string room = Sjis("会議室");
  StatusParts parts = SplitStatus(room + "@14:05");
  EXPECT_TRUE(parts.hasReturnMark);
  EXPECT_EQ(parts.destination, room);
  EXPECT_EQ(parts.returnTime, "14:05");

  parts = SplitStatus("@ 9:05");
  EXPECT_FALSE(parts.hasReturnMark);
  EXPECT_EQ(parts.destination, "@ 9:05");
  EXPECT_EQ(parts.returnTime, "");
}

}  // namespace
}  // namespace zolt
