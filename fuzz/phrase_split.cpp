// The phrase file on arbitrary bytes: split into the four lists, joined, written and read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/phrase_file.h"
#include "platform/text_lines.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Contains(const std::vector<std::string>& items, const std::string& line) {
  for (const auto& item : items)
    if (item == line) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zolt::TextLines lines = zolt::SplitTextLines(bytes);
  const zolt::PhraseLists lists = zolt::SplitPhraseLines(lines);

  // Every phrase is a line of the file after the first; no list holds the marker that ends it.
  const std::size_t phrases =
      lists.Header.size() + lists.Orbek.size() + lists.Footer.size() + lists.Saver.size();
  Check(phrases + (lines.empty() ? 0 : 1) <= lines.size());
  Check(!Contains(lists.Header, "[Orbek]"));
  Check(!Contains(lists.Orbek, "[Footer]"));
  Check(!Contains(lists.Footer, "[Saver]"));
  // A later list has phrases only when every earlier marker was found.
  if (!lists.Orbek.empty() || !lists.Footer.empty() || !lists.Saver.empty())
    Check(Contains(lines, "[Orbek]"));

  // Joined, written by the line rule and read again, the lists come back unchanged.
  const zolt::TextLines joined = zolt::JoinPhraseLines(lists);
  Check(joined.size() == phrases + 4);
  Check(zolt::SplitTextLines(zolt::JoinTextLines(joined)) == joined);
  Check(zolt::SplitPhraseLines(joined) == lists);
  return 0;
}
