/*
 * Splits a presence line into the cells of a board row, picks the row's look from those cells and
 * judges whether its return time has passed. RowLookOf compares the status that SplitBoardLine
 * filled in, and IsOverdue reads the return time through MinuteOfDayOf, whose -1 means not
 * overdue.
 */
#include "lan/agd_board.h"

#include "core/follow_me.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kOverdueMinutes = 12 * 60;

}  // namespace

int MinuteOfDayOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return -1;
  auto number = [](std::string_view digits, int& value) {
    value = 0;
    int count = 0;
    for (char c : digits) {
      // Blanks count only before the first digit: " 9:05" gives 545, "9 :05" gives -1.
      if (c == ' ' && count == 0) continue;
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
      if (++count > 2) return false;
    }
    return count > 0;
  };
  int hour = 0;
  int minute = 0;
  if (!number(text.substr(0, colon), hour) || !number(text.substr(colon + 1), minute)) return -1;
  if (hour > 23 || minute > 59) return -1;
  return hour * 60 + minute;
}

BoardRow SplitBoardLine(std::string_view line) {
  // The whole line is split, so that a long destination keeps its return time; only the
  // destination is cut to what the board shows of a line, marked where it was cut.
  BoardRow row;
  std::string_view rest = line;
  const std::size_t colon = rest.find(':');
  if (colon != std::string_view::npos) {
    row.handle = std::string(rest.substr(0, colon));
    rest = rest.substr(colon + 1);
  }
  const StatusParts parts = SplitStatus(rest);
  const std::size_t used = colon == std::string_view::npos ? 0 : row.handle.size() + 1;
  // The sizes are unsigned, so a handle longer than the limit would wrap the subtraction round. A
  // 10-byte handle uses 11, leaving 29.
  const std::size_t room = used < kBoardLineBytes ? kBoardLineBytes - used : 0;
  if (parts.destination.size() <= room) {
    row.status = parts.destination;
  } else {
    static const std::string ellipsis = Sjis("…");
    row.status =
        CutWholeChars(parts.destination, room > ellipsis.size() ? room - ellipsis.size() : 0) +
        ellipsis;
  }
  row.returnTime = parts.returnTime;
  return row;
}

RowLook RowLookOf(int row, const BoardRow& cells) {
  // The status words come before the handle test, so a line without a handle still gets its
  // colour.
  if (cells.status == PresentStatus()) return RowLook::Present;
  if (cells.status == LeftStatus()) return RowLook::Left;
  if (row != 0 && !cells.handle.empty()) return RowLook::Listed;
  return RowLook::Grid;
}

bool IsOverdue(std::string_view returnTime, const LocalDateTime& now) {
  const int due = MinuteOfDayOf(returnTime);
  if (due < 0) return false;
  // Adding a day keeps the remainder from going negative across midnight: due 23:50, now 00:10
  // gives 20, overdue; due 14:00, now 13:00 gives 1380, not yet.
  const int since = (now.hour * 60 + now.minute - due + kMinutesPerDay) % kMinutesPerDay;
  return since < kOverdueMinutes;
}

}  // namespace zolt
