#include "platform/text_lines.h"

#include "platform/files.h"

namespace zolt {
namespace {

constexpr char kCtrlZ = '\x1A';

// Lines end at CR LF, a lone CR or a lone LF; each is cut to maxBytes.
TextLines SplitAtLineEnds(std::string_view bytes, std::size_t maxBytes) {
  TextLines lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t stop = bytes.find_first_of("\r\n", start);
    std::size_t next;
    if (stop == std::string_view::npos) {
      stop = bytes.size();
      next = stop;
    } else if (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') {
      next = stop + 2;
    } else {
      next = stop + 1;
    }
    lines.emplace_back(bytes.substr(start, std::min(stop - start, maxBytes)));
    start = next;
  }
  return lines;
}

}  // namespace

TextLines SplitTextLines(std::string_view bytes) {
  std::size_t end = bytes.find(kCtrlZ);
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  return SplitAtLineEnds(bytes, kMaxLineBytes);
}

TextLines SplitWholeLines(std::string_view bytes) {
  return SplitAtLineEnds(bytes, std::string_view::npos);
}

std::string JoinTextLines(const TextLines& lines) {
  std::string bytes;
  std::size_t total = 0;
  for (const std::string& line : lines) total += line.size() + 2;
  bytes.reserve(total);
  for (const std::string& line : lines) {
    std::size_t first = bytes.size();
    bytes += line;
    // A line end or Ctrl-Z inside a line would split it, or hide every later line from the
    // reader; a blank keeps each line one line.
    for (std::size_t i = first; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == kCtrlZ) bytes[i] = ' ';
    }
    bytes += "\r\n";
  }
  return bytes;
}

bool ReadTextFile(const std::string& path, TextLines& lines) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  lines = SplitTextLines(bytes);
  return true;
}

bool WriteTextFile(const std::string& path, const TextLines& lines, unsigned newFileMode) {
  return ReplaceFile(path, JoinTextLines(lines), newFileMode);
}

bool AppendTextFile(const std::string& path, const TextLines& lines) {
  return AppendToFile(path, JoinTextLines(lines));
}

}  // namespace zolt
