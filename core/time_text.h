// The time text: hour blank-padded to two bytes, ":", minute in two digits (" 9:05").
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

// At most 5 bytes; the decimal digits of each value are cut to their first two.
std::string TimeText(uint16_t hour, uint16_t minute);

// A time text without the blanks around it: " 9:05" -> "9:05", for a text that runs on
// ("9:05に戻る", "(9:38)"). A trailing byte of Shift-JIS is never a blank.
std::string UnpaddedTime(const std::string& timeText);

// The long time of the regional settings for now without its seconds and their separator (the
// last three characters) and without an am/pm text, one blank in front when four characters
// remain; at most 6 bytes. With a 24-hour clock without leading zero it has the form of
// TimeText.
std::string CurrentTimeText();

}  // namespace zolt
