#include "platform/profile_file.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/errors.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/text_lines.h"

namespace zolt {
namespace {

// A settings file is small; a huge file in its place is read in part, never whole.
constexpr std::size_t kMaxProfileBytes = 4u * 1024 * 1024;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The section name of a "[name]" line (up to "]" or the line end), or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  std::size_t close = line.find(']');
  return Trim(line.substr(0, close));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// A "key=value" line; comments (";") and lines without "=" are none.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

// The old platform's reader drops one pair of enclosing quotes from a value.
std::string_view WithoutEnclosingQuotes(std::string_view value) {
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// A value that reading would change (blanks at either end are trimmed, enclosing quotes
// dropped) is written in quotes, so that it reads back exactly, here and on the old platform.
std::string Quoted(const std::string& value) {
  if (value.empty()) return value;
  const bool blankEnd = IsBlank(value.front()) || IsBlank(value.back());
  if (!blankEnd && WithoutEnclosingQuotes(value).size() == value.size()) return value;
  return '"' + value + '"';
}

// One key always stays one line: a value ends at its first line end.
std::string OneLine(const std::string& text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

struct Place {
  std::size_t header;   // index of the section's header line
  std::size_t end;      // index after the section's last line
  std::size_t lastKey;  // index after the section's last key line (header + 1 when none)
};

std::optional<Place> FindSection(const std::vector<std::string>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(lines[i]);
    if (!name || !EqualNoCase(*name, section)) continue;
    Place place{i, lines.size(), i + 1};
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      if (SectionName(lines[j])) {
        place.end = j;
        break;
      }
      if (ParseKeyLine(lines[j])) place.lastKey = j + 1;
    }
    return place;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, const Place& place,
                                   std::string_view key) {
  for (std::size_t j = place.header + 1; j < place.end; ++j) {
    auto keyLine = ParseKeyLine(lines[j]);
    if (keyLine && EqualNoCase(keyLine->key, key)) return j;
  }
  return std::nullopt;
}

std::optional<uint32_t> ParseDigits(std::string_view digits, int base, uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f') {
      digit = AsciiLower(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

// Accepted: optional blanks, an optional "+" or "-", then decimal digits that fit a signed
// 32-bit value, or "0x" and hexadecimal digits up to 0xFFFFFFFF taken as the 32-bit pattern
// ("0xFFFFFFFF" is -1). Anything else, "12abc" or an overflow included, is not a number.
bool ParseProfileInteger(const std::string& text, int32_t& value) {
  std::string_view rest = Trim(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  int64_t magnitude;
  if (rest.size() > 2 && rest[0] == '0' && AsciiLower(rest[1]) == 'x') {
    auto bits = ParseDigits(rest.substr(2), 16, 0xFFFFFFFFu);
    if (!bits) return false;
    magnitude = static_cast<int32_t>(*bits);
  } else {
    auto digits = ParseDigits(rest, 10, negative ? 0x80000000u : 0x7FFFFFFFu);
    if (!digits) return false;
    magnitude = *digits;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  std::string bytes;
  const FileRead read = ReadFileUpTo(path_, bytes, kMaxProfileBytes);
  // A file that was there but not read whole is read for its values as far as it goes, and
  // never replaced by what was made of that.
  readWhole_ = read == FileRead::Whole || read == FileRead::Missing;
  if (read == FileRead::Whole || read == FileRead::Partial) LoadBytes(bytes);
}

void ProfileFile::LoadBytes(std::string_view bytes) {
  // Lines end at CR LF, LF or a lone CR; lines are kept whole so a save loses nothing.
  lines_.clear();
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t stop = bytes.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) stop = bytes.size();
    lines_.emplace_back(bytes.substr(start, stop - start));
    start = stop + 1;
    if (stop < bytes.size() && bytes[stop] == '\r' && start < bytes.size() && bytes[start] == '\n')
      ++start;
  }
}

std::string ProfileFile::ToBytes() const {
  std::string bytes;
  for (const std::string& line : lines_) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  auto place = FindSection(lines_, section);
  if (!place) return defaultValue;
  auto index = FindKey(lines_, *place, key);
  if (!index) return defaultValue;
  return CutWholeChars(WithoutEnclosingQuotes(ParseKeyLine(lines_[*index])->value), kMaxLineBytes);
}

int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key,
                                 int32_t defaultValue) const {
  auto place = FindSection(lines_, section);
  if (!place) return defaultValue;
  auto index = FindKey(lines_, *place, key);
  if (!index) return defaultValue;
  int32_t value;
  std::string text(ParseKeyLine(lines_[*index])->value);
  return ParseProfileInteger(text, value) ? value : defaultValue;
}

bool ProfileFile::ReadBool(const std::string& section, const std::string& key,
                           bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  std::string line = OneLine(key) + "=" + Quoted(OneLine(value));
  auto place = FindSection(lines_, section);
  if (!place) {
    lines_.push_back("[" + OneLine(section) + "]");
    lines_.push_back(line);
    return;
  }
  if (auto index = FindKey(lines_, *place, key)) {
    lines_[*index] = line;
  } else {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(place->lastKey), line);
  }
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void ProfileFile::Save() const {
  static const std::string format = Sjis("%s に書き込めません");
  // A file that could not be read whole is not replaced by what was read of it.
  if (!readWhole_) throw ZoltError(MessageNaming(format, path_));
  if (!ReplaceFile(path_, ToBytes(), 0600)) {
    throw ZoltError(WithFileErrorCause(MessageNaming(format, path_), path_, errno));
  }
}

}  // namespace zolt
