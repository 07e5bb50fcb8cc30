#include "platform/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace zolt {
namespace {

// One conversion descriptor per thread and direction, opened at first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; returns the number of input bytes consumed and appends the
  // output. Stops at the first sequence iconv refuses (EILSEQ) or an incomplete one (EINVAL).
  std::size_t Convert(std::string_view in, std::string& out, int& error) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    error = 0;
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, outPtr - buffer);
      if (result == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        error = errno;
        break;
      }
    }
    return in.size() - inLeft;
  }

 private:
  iconv_t cd_;
};

Converter& ToSjis() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& FromSjis() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

constexpr bool IsTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Length of the UTF-8 character starting at text[0]; for a broken one, its lead byte and the
// continuation bytes that follow it, so it becomes one "?".
std::size_t Utf8CharLength(std::string_view text) {
  unsigned char c = text[0];
  std::size_t length = (c >= 0xC2 && c <= 0xDF)   ? 2
                       : (c >= 0xE0 && c <= 0xEF) ? 3
                       : (c >= 0xF0 && c <= 0xF4) ? 4
                                                  : 1;
  std::size_t i = 1;
  while (i < length && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  return i;
}

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

}  // namespace

SjisText SjisFromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return SjisText(utf8);
  SjisText out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    int error = 0;
    utf8.remove_prefix(ToSjis().Convert(utf8, out, error));
    if (utf8.empty()) break;
    // A character CP932 has no code for, or bytes that are no UTF-8: one "?" each.
    out.push_back('?');
    utf8.remove_prefix(error == EINVAL ? utf8.size() : Utf8CharLength(utf8));
  }
  return out;
}

std::string Utf8FromSjis(std::string_view sjis) {
  if (IsAscii(sjis)) return std::string(sjis);
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  while (!sjis.empty()) {
    int error = 0;
    sjis.remove_prefix(FromSjis().Convert(sjis, out, error));
    if (sjis.empty()) break;
    out += kReplacementUtf8;
    // An unassigned pair goes as one character; a lead byte before a byte that cannot
    // follow it goes alone, so the next character (a line end, say) is kept.
    bool pair = sjis.size() >= 2 && IsLeadByte(sjis[0]) && IsTrailByte(sjis[1]);
    sjis.remove_prefix(pair ? 2 : 1);
  }
  return out;
}

QString QStringFromSjis(std::string_view sjis) {
  std::string utf8 = Utf8FromSjis(sjis);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

SjisText SjisFromQString(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  return SjisFromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

SjisText CutBytes(std::string_view text, std::size_t maxBytes) {
  return SjisText(text.substr(0, maxBytes));
}

SjisText CutWholeChars(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t width = IsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return SjisText(text.substr(0, end));
}

QString CutToSjisBytes(const QString& text, std::size_t maxBytes) {
  std::size_t bytes = 0;
  qsizetype end = 0;
  while (end < text.size()) {
    const bool pair =
        text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
    const qsizetype length = pair ? 2 : 1;
    const std::size_t charBytes = SjisFromQString(text.mid(end, length)).size();
    if (bytes + charBytes > maxBytes) break;
    bytes += charBytes;
    end += length;
  }
  return text.left(end);
}

QString WithoutUncodable(const QString& text, QString& refused) {
  refused.clear();
  // Each character with no code becomes one "?": with no more "?" than the text has, every
  // character has its code (a whole phrase file is checked at once when a list is filled).
  const SjisText whole = SjisFromQString(text);
  if (qsizetype(std::count(whole.begin(), whole.end(), '?')) == text.count(u'?')) return text;
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const QString one = text.mid(i, pair ? 2 : 1);
    i += one.size();
    if (one.front().unicode() < 0x80 || one.front() == QChar::ReplacementCharacter ||
        SjisFromQString(one) != "?") {
      kept += one;
    } else if (!refused.contains(one)) {
      refused += one;
    }
  }
  return kept;
}

}  // namespace zolt
