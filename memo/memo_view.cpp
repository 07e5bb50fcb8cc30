#include "memo/memo_view.h"

#include <string_view>

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

// Adds line in pieces of at most kMemoViewLineBytes bytes, each of whole characters.
void AddBroken(std::string_view line, TextLines& lines) {
  while (line.size() > kMemoViewLineBytes) {
    const std::size_t cut = CutWholeChars(line, kMemoViewLineBytes).size();
    lines.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
  }
  lines.emplace_back(line);
}

// Where the first character surely begins in bytes that may begin inside one: after the first
// byte that cannot lead a two-byte character (it is one of its own or a trail byte). A trail
// byte taken for a lead byte would pair every byte after it wrongly. 0 when there is none.
std::size_t FirstSureCharStart(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!IsLeadByte(static_cast<unsigned char>(bytes[i]))) return i + 1 < bytes.size() ? i + 1 : 0;
  }
  return 0;
}

}  // namespace

std::string MemoFileCaption(const std::string& sjisPath) {
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < sjisPath.size(); ++i) {
    const auto c = static_cast<unsigned char>(sjisPath[i]);
    if (IsLeadByte(c)) {
      ++i;
    } else if (c == '/') {
      nameStart = i + 1;
    }
  }
  // Without a slash nameStart is still 0 and the whole path is the caption; a path ending in a
  // slash gives an empty one.
  return sjisPath.substr(nameStart);
}

std::string LeftOutLine(uint64_t leftOutBytes) {
  static const std::string head = Sjis("（ファイルの初めの ");
  static const std::string tail = Sjis(" バイトは表示していません）");
  return head + std::to_string(leftOutBytes) + tail;
}

bool LoadMemoLines(const std::string& sjisPath, TextLines& lines, std::string& message) {
  std::string bytes;
  uint64_t fileSize = 0;
  const FileRead read = ReadFileTail(sjisPath, bytes, kMemoViewBytes, fileSize);
  if (read != FileRead::Whole && read != FileRead::Partial) {
    static const std::string format = Sjis("ファイル %s は開けません");
    message = MessageNaming(format, sjisPath);
    return false;
  }
  TextLines shown;
  std::string_view text = bytes;
  if (read == FileRead::Partial) {
    // The part begins inside a line, perhaps inside a character: from the next line on,
    // unless that line is the whole part; then from a character's start.
    const std::size_t end = text.find_first_of("\r\n");
    std::size_t next = 0;
    if (end != std::string_view::npos) {
      next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    }
    text.remove_prefix(next > 0 && next < text.size() ? next : FirstSureCharStart(text));
    shown.push_back(LeftOutLine(fileSize - text.size()));
  }
  for (const std::string& line : SplitWholeLines(text)) AddBroken(line, shown);
  lines = std::move(shown);
  return true;
}

}  // namespace zolt
