/*
 * Turns a memo file into lines for display and a path into a caption. LoadMemoLines reads the
 * file's tail, drops a broken first line if the read was partial, and passes each remaining line
 * through AddBroken. The caller's lines are replaced only on success and its message is set only
 * on failure.
 */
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
    std::size_t cut = 0;
    while (cut < kMemoViewLineBytes) {
      const std::size_t width = IsLeadByte(static_cast<unsigned char>(line[cut])) ? 2 : 1;
      // A two-byte character starting at byte 1023 would end past 1024, so it opens the next piece
      // and this one has 1023 bytes.
      if (cut + width > kMemoViewLineBytes) break;
      cut += width;
    }
    lines.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
  }
  // Adds the remainder, and also an empty line, so blank lines in the memo survive.
  lines.emplace_back(line);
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
    // unless that line is the whole part.
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string_view::npos) {
      const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
      if (next < text.size()) text.remove_prefix(next);
    }
    // The count includes the dropped line: with 1,048,576 bytes read of 1,048,676 and 30 of them
    // skipped, it says 130.
    shown.push_back(LeftOutLine(fileSize - text.size()));
  }
  for (const std::string& line : SplitWholeLines(text)) AddBroken(line, shown);
  lines = std::move(shown);
  return true;
}

}  // namespace zolt
