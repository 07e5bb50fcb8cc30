#include "core/time_text.h"

#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/regional.h"
#include "platform/sjis.h"

namespace zolt {

namespace {

std::string TwoDigitsAtMost(uint16_t value) {
  return std::to_string(value).substr(0, 2);
}

// Start offsets of the characters of a Shift-JIS text (a lead byte takes its trail byte).
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    starts.push_back(i);
    if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
  }
  return starts;
}

std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string UnpaddedTime(const std::string& timeText) {
  return TrimBlanks(timeText);
}

std::string TimeText(uint16_t hour, uint16_t minute) {
  std::string h = TwoDigitsAtMost(hour);
  if (hour <= 9) h = " " + h;
  std::string m = TwoDigitsAtMost(minute);
  if (minute <= 9) m = "0" + m;
  return CutBytes(h + ":" + m, 5);
}

std::string CurrentTimeText() {
  // The clock box holds hours and minutes only: an am/pm text of a 12-hour clock is left out,
  // so that the seconds are the last three characters wherever the format puts am/pm.
  RegionalSettings regional = Regional();
  regional.s1159.clear();
  regional.s2359.clear();
  const std::string longTime = TrimBlanks(LongTimeText(Now(), regional));
  const std::vector<std::size_t> starts = CharacterStarts(longTime);
  if (starts.size() <= 3) return "";
  std::string text = longTime.substr(0, starts[starts.size() - 3]);
  if (starts.size() - 3 == 4) text = " " + text;
  return CutBytes(text, 6);
}

}  // namespace zolt
