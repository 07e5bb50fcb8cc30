// What the AGD board shows of a presence line, and in which colours, without a window.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/colors.h"

namespace zolt {

// The board shows at most this many bytes of a line's handle and destination.
constexpr std::size_t kBoardLineBytes = 40;

struct BoardRow {
  std::string handle;      // column 0
  std::string status;      // column 1: destination or status word
  std::string returnTime;  // column 2
  bool operator==(const BoardRow&) const = default;
};

// line split at the first ":" (no handle without one) and then at the return mark; the
// destination cut before a two-byte character so that handle, ":" and destination take at
// most 40 bytes, ending in "…" where it was cut. The return time is kept whole.
BoardRow SplitBoardLine(std::string_view line);

// The board's colours, packed as the settings file packs them; the tray's mark of the user's
// own state follows them.
inline constexpr int32_t kPresentRowColor = PackRgb(0, 128, 0);  // under white text
inline constexpr int32_t kLeftRowColor = PackRgb(0, 0, 128);     // under white text
inline constexpr int32_t kLampLitColor = PackRgb(255, 0, 0);
inline constexpr int32_t kLampDarkColor = PackRgb(128, 128, 128);

enum class RowLook {
  Present,  // "在席": white on green
  Left,     // "退席": white on navy
  Listed,   // a row with a handle: black on white
  Grid,     // the title row and rows without a handle: the grid's own colours
};
// row 0 is the title row.
RowLook RowLookOf(int row, const BoardRow& cells);

// Hour and minute of a time text (" 9:05", "14:05", "9:5") as minutes of the day, or -1.
int MinuteOfDayOf(std::string_view text);

// A return time that passed within the last 12 hours by now (a time of day only, so one
// that "passed" longer ago is taken for one still to come, later today or tomorrow). The
// minute itself counts as passed. False for a text that is not a time.
bool IsOverdue(std::string_view returnTime, const LocalDateTime& now);

}  // namespace zolt
