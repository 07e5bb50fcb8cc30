// Shift-JIS (code page 932) text: the one place where bytes meet UTF-8 and QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zolt {

// Every text the system reads, writes, compares or cuts is CP932 bytes.
using SjisText = std::string;

// 0x81-0x9F and 0xE0-0xFC start a two-byte character.
constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// ASCII letters lowered; every other byte as it is.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
// Equal without regard to ASCII case, as the old platform matched file, section and key
// names; the second byte of a two-byte character is compared as it is, so two different
// kanji never match.
bool EqualNoCase(std::string_view a, std::string_view b);

// UTF-8 to CP932; a character CP932 cannot hold becomes "?".
SjisText SjisFromUtf8(std::string_view utf8);
// CP932 to UTF-8; an invalid sequence or a lone lead byte at the end becomes U+FFFD, and the
// rest of the text is kept.
std::string Utf8FromSjis(std::string_view sjis);

QString QStringFromSjis(std::string_view sjis);
SjisText SjisFromQString(const QString& text);

// A literal of the system's own, written in UTF-8 in the source: Sjis("在席").
inline SjisText Sjis(std::string_view utf8) {
  return SjisFromUtf8(utf8);
}

// The first maxBytes bytes, as the old platform's byte cuts do (may split a character).
SjisText CutBytes(std::string_view text, std::size_t maxBytes);
// The longest prefix of at most maxBytes bytes that does not split a two-byte character.
SjisText CutWholeChars(std::string_view text, std::size_t maxBytes);
// The longest prefix of whole characters whose CP932 form has at most maxBytes bytes.
QString CutToSjisBytes(const QString& text, std::size_t maxBytes);

// The text without the characters CP932 has no code for (𠮷, 🍣, ...), which would be
// written as "?"; those go to refused, each once. U+FFFD stays: it stands for bytes read
// broken from a file, shown as they were read.
QString WithoutUncodable(const QString& text, QString& refused);

}  // namespace zolt
