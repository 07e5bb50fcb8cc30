// The line reading and writing rules and the CP932 conversion on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sjis.h"
#include "platform/text_lines.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = text[i];
    std::size_t length = c < 0x80                 ? 1
                         : c >= 0xC2 && c < 0xE0  ? 2
                         : c >= 0xE0 && c < 0xF0  ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  zolt::TextLines lines = zolt::SplitTextLines(bytes);
  for (const std::string& line : lines) {
    Check(line.size() <= zolt::kMaxLineBytes);
    Check(line.find_first_of("\r\n\x1A") == std::string::npos);
  }
  // Written and read again, the lines are the same.
  Check(zolt::SplitTextLines(zolt::JoinTextLines(lines)) == lines);
  // Without a line end, Ctrl-Z or an overlong line the text comes back byte for byte.
  if (bytes.find_first_of("\r\n\x1A") == std::string_view::npos && size <= zolt::kMaxLineBytes) {
    Check(size == 0 ? lines.empty() : lines.size() == 1 && lines[0] == bytes);
  }

  std::string utf8 = zolt::Utf8FromSjis(bytes);
  Check(IsValidUtf8(utf8));
  // Whatever CP932 gives back converts to CP932 again without loss; only the replacement
  // character, which CP932 has no code for, becomes "?".
  std::string expected = utf8;
  for (std::size_t at; (at = expected.find("\xEF\xBF\xBD")) != std::string::npos;)
    expected.replace(at, 3, "?");
  Check(zolt::Utf8FromSjis(zolt::SjisFromUtf8(utf8)) == expected);
  zolt::SjisFromUtf8(bytes);  // arbitrary bytes as UTF-8: no crash

  std::size_t cut = size ? data[0] : 0;
  std::string whole = zolt::CutWholeChars(bytes, cut);
  Check(whole.size() <= cut && bytes.substr(0, whole.size()) == whole);
  Check(whole.size() + 1 >= std::min(cut, bytes.size()));
  return 0;
}
