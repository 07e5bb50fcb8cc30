// The return-mark scan on arbitrary bytes, against the character starts of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/follow_me.h"
#include "platform/sjis.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // 0-based offsets where a character starts: a lead byte takes the next byte with it.
  std::vector<bool> starts(text.size(), false);
  for (std::size_t at = 0; at < text.size();) {
    starts[at] = true;
    at += zolt::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
  }
  std::size_t expected = 0;  // the first "@" that starts a character, the first one excepted
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (starts[at] && text[at] == '@') {
      expected = at + 1;
      break;
    }
  }
  const int mark = zolt::FindReturnMark(text);
  Check(mark >= 0 && static_cast<std::size_t>(mark) == expected);

  const zolt::StatusParts parts = zolt::SplitStatus(text);
  Check(parts.hasReturnMark == (mark > 0));
  Check(parts.hasReturnMark ? parts.destination + "@" + parts.returnTime == text
                            : parts.destination == text && parts.returnTime.empty());
  return 0;
}
