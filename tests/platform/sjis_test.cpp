#include "platform/sjis.h"

#include <gtest/gtest.h>

namespace zolt {
namespace {

struct CodePoint {
  const char* name;
  std::string utf8;
  std::string sjis;
};

// Characters where CP932 differs from plain Shift-JIS or needs a two-byte code.
TEST(Sjis, ConvertsBothWaysByCodePage932) {
  const CodePoint cases[] = {
      {"ascii", "Abc 123", "Abc 123"},           {"backslash stays 0x5C", "\\", "\x5C"},
      {"tilde stays 0x7E", "~", "\x7E"},         {"fullwidth tilde", "～", "\x81\x60"},
      {"kanji", "在席", "\x8D\xDD\x90\xC8"},     {"half-width katakana", "ｶﾅ", "\xB6\xC5"},
      {"NEC row 13", "①", "\x87\x40"},           {"IBM extension", "ⅰ", "\xFA\x40"},
      {"fullwidth backslash", "＼", "\x81\x5F"},
  };
  for (const CodePoint& c : cases) {
    EXPECT_EQ(SjisFromUtf8(c.utf8), c.sjis) << c.name;
    EXPECT_EQ(Utf8FromSjis(c.sjis), c.utf8) << c.name;
  }
}

TEST(Sjis, YenSignBecomesBackslashAsCodePage932Does) {
  EXPECT_EQ(SjisFromUtf8("¥"), "\x5C");
  EXPECT_EQ(SjisFromUtf8("～"), SjisFromUtf8("〜"));  // wave dash maps to the same code
}

TEST(Sjis, CharacterOutsideCodePageBecomesQuestionMarkAndRestIsKept) {
  EXPECT_EQ(SjisFromUtf8("a😀b€c"), "a?b?c");
  EXPECT_EQ(SjisFromUtf8("在\xFF席"), Sjis("在?席"));  // a byte that is no UTF-8
  EXPECT_EQ(SjisFromUtf8("x\xE5\x9C"), "x?");          // cut-off character at the end
}

TEST(Sjis, InvalidBytesBecomeReplacementAndRestIsKept) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {"lone lead byte at the end", "ab\x82", "ab" + replacement},
      {"lead byte before a line end keeps the line end", "\x82\r\nx", replacement + "\r\nx"},
      {"unassigned pair is one character", "\x85\x40z", replacement + "z"},
      {"bytes no code uses", "\x80|\xA0|\xFD", replacement + "|" + replacement + "|" + replacement},
      {"NUL is kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8FromSjis(c.sjis), c.utf8) << c.name;
}

TEST(Sjis, QStringRoundTrip) {
  const std::string sjis = Sjis("私は食堂にいます①～");
  QString text = QStringFromSjis(sjis);
  EXPECT_EQ(text, QString::fromUtf8("私は食堂にいます①～"));
  EXPECT_EQ(SjisFromQString(text), sjis);
  EXPECT_EQ(SjisFromQString(QString(QChar(0xD800))), "?");  // lone surrogate
}

TEST(Sjis, LeadByteRule) {
  for (int c = 0; c < 256; ++c) {
    bool expected = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(c)), expected) << c;
  }
}

TEST(Sjis, Cuts) {
  const std::string text = "a" + Sjis("在席");  // a, 2 bytes, 2 bytes
  struct Case {
    std::size_t max;
    std::string bytes;
    std::string whole;
  } cases[] = {
      {0, "", ""},
      {1, "a", "a"},
      {2, text.substr(0, 2), "a"},
      {3, text.substr(0, 3), text.substr(0, 3)},
      {4, text.substr(0, 4), text.substr(0, 3)},
      {99, text, text},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutBytes(text, c.max), c.bytes) << c.max;
    EXPECT_EQ(CutWholeChars(text, c.max), c.whole) << c.max;
  }
  // A lone lead byte at the end counts as one byte.
  EXPECT_EQ(CutWholeChars("ab\x82", 3), "ab\x82");
}

// Names match without regard to ASCII case, but a two-byte character's second byte (which
// may be a letter) is compared as it is.
TEST(Sjis, EqualNoCaseFoldsAsciiLettersOnly) {
  struct Case {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"ZOLT.INI", "zolt.ini", true},
      {"[intl]", "[INTL]", true},
      {"\x83\x41", "\x83\x61", false},  // two different kana, second bytes 'A' and 'a'
      {Sjis("在席") + "A", Sjis("在席") + "a", true},
      {"ab\x83", "AB\x83", true},  // a lone lead byte at the end
      {"ab", "abc", false},
      {"@", "`", false},  // neighbours of the letters are not folded
  };
  for (const Case& c : cases) EXPECT_EQ(EqualNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(Sjis, WithoutUncodableKeepsWhatCodePage932HoldsAndNamesEachOtherCharacterOnce) {
  const struct {
    const char* text;
    const char* kept;
    const char* refused;
  } cases[] = {
      {"田中", "田中", ""},
      {"a🍣b🍣", "ab", "🍣"},                       // a pair of surrogates is one character
      {"𠮷野家・髙島屋", "野家・髙島屋", "𠮷"},  // 髙 is in the IBM extension of CP932
      {"é\xEF\xBF\xBDx", "\xEF\xBF\xBDx", "é"},  // U+FFFD: bytes read broken, shown as read
      {"", "", ""},
  };
  for (const auto& c : cases) {
    QString refused;
    EXPECT_EQ(WithoutUncodable(QString::fromUtf8(c.text), refused), QString::fromUtf8(c.kept))
        << c.text;
    EXPECT_EQ(refused, QString::fromUtf8(c.refused)) << c.text;
  }
  QString refused;
  EXPECT_EQ(WithoutUncodable(QString(QChar(0xD800)) + u'a', refused), QStringLiteral("a"));
  EXPECT_EQ(refused.size(), 1);  // a lone surrogate is no character of any code page
}

}  // namespace
}  // namespace zolt
