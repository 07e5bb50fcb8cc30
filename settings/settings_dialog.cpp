/*
 * Holds the settings dialog's rules as functions without state or widgets, converting phrase
 * lists, indices and spin edit texts for it.
 */
#include "settings/settings_dialog.h"

#include <algorithm>

#include "core/settings_file.h"
#include "platform/profile_file.h"
#include "platform/text_lines.h"

namespace zolt {

int32_t KeptSelection(int32_t remembered, std::size_t count) {
  // The signed cast keeps -1 below any count; compared with a size_t it would turn into a huge
  // number.
  if (remembered < int64_t(count)) return remembered;
  return int32_t(count) - 1;
}

std::vector<std::string> PhrasesOfLines(std::string_view sjisText) {
  return SplitTextLines(sjisText);
}

std::string LinesOfPhrases(const std::vector<std::string>& phrases) {
  std::string text;
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (i > 0) text += '\n';
    text += phrases[i];
  }
  // A last phrase that is empty needs its line break, or it would not be a line.
  if (!phrases.empty() && phrases.back().empty()) text += '\n';
  return text;
}

int SpinEditValue(std::string_view text, int min, int max) {
  int32_t value = 0;
  if (!ParseProfileInteger(std::string(text), value)) return min;
  return std::clamp<int32_t>(value, min, max);
}

BarPageValues BarPageDefaults(int screenWidth) {
  const Settings d = DefaultSettings(screenWidth);
  // Filled by position: the order must follow BarPageValues, as swapped fields of one type would
  // still compile.
  return BarPageValues{d.BarFont,     d.ClockFont, d.BarColor, d.ClkColor, d.Pattern,
                       d.PatternFile, d.BarStyle,  d.DrawMode, d.DspMode};
}

}  // namespace zolt
