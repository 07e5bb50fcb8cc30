#include "memo/memo_view.h"

#include "platform/message_box.h"
#include "platform/sjis.h"

namespace zolt {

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
  return sjisPath.substr(nameStart);
}

bool LoadMemoLines(const std::string& sjisPath, TextLines& lines, std::string& message) {
  TextLines read;
  if (!ReadWholeTextFile(sjisPath, read)) {
    static const std::string format = Sjis("ファイル %s は開けません");
    message = MessageNaming(format, sjisPath);
    return false;
  }
  lines = std::move(read);
  return true;
}

}  // namespace zolt
