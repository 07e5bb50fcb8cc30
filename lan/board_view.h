// Which rows the AGD board shows, in which order, and how the office counts up: the search
// text, the sort by a column and the count line, without a window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_file.h"
#include "lan/agd_board.h"
#include "platform/clock.h"

namespace zolt {

enum BoardColumn { kHandleColumn = 0, kStatusColumn = 1, kReturnColumn = 2 };

// The text is found in the row's handle or destination, at a whole character, ASCII letters
// without regard to case. An empty text is found in every row with a handle.
bool RowMatches(const BoardRow& row, std::string_view searchText);

// The indices of rows (data rows only) the board shows: every row, or with a search text the
// rows it is found in, sorted by order (stable; order.Column -1 keeps the file's order, rows
// without a handle in their place). A handle sorts by its
// Shift-JIS bytes (kanji of JIS level 1 by their reading); the return time puts overdue times
// first, the longest overdue at the top, then the times still to come, the nearest first,
// then rows without one. Descending reverses that; rows without a handle stay last.
std::vector<std::size_t> ShownRows(const std::vector<BoardRow>& rows, std::string_view searchText,
                                   const BoardOrder& order, const LocalDateTime& now);

struct OfficeCount {
  int present = 0;  // 在席
  int out = 0;      // 外出: a destination
  int left = 0;     // 退席
  int paused = 0;   // 休止
  bool operator==(const OfficeCount&) const = default;
};
// The lines of people: rows with a handle and a status, the LAN dialog's filler line aside.
OfficeCount CountOffice(const std::vector<BoardRow>& rows);
// "在席 12・外出 5・退席 3・休止 1" (Shift-JIS).
std::string OfficeLine(const OfficeCount& count);

}  // namespace zolt
