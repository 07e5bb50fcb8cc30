/*
 * Turns board rows into what is displayed: the indices of the rows to show, in order, and the
 * office totals as one line of text. ShownRows filters through RowMatches and then sorts indices,
 * not rows, so each result still points into the caller's vector. ReturnKey puts return times on
 * one integer scale around now. CountOffice ignores search and order, and OfficeLine words its
 * result.
 */
#include "lan/board_view.h"

#include <algorithm>

#include "core/follow_me.h"
#include "lan/presence_list.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Whether needle starts at a character boundary of text somewhere, ASCII letters folded.
bool ContainsAtWholeChar(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  // Moves on by whole characters: the second byte of a Shift-JIS character can have the value of
  // an ASCII letter and would otherwise match one.
  for (std::size_t i = 0; i + needle.size() <= text.size();) {
    bool same = true;
    for (std::size_t j = 0; j < needle.size() && same; ++j) {
      same = AsciiLower(text[i + j]) == AsciiLower(needle[j]);
    }
    // A match ending inside a two-byte character is none.
    if (same) {
      // Walks the matched stretch character by character; overshooting its end means the last
      // character was cut in half.
      std::size_t end = i;
      while (end < i + needle.size()) end += IsLeadByte(text[end]) ? 2 : 1;
      if (end == i + needle.size()) return true;
    }
    i += IsLeadByte(text[i]) ? 2 : 1;
  }
  return false;
}

// The sort key of a return time: overdue ones below zero (the longest overdue lowest),
// times to come above, no time last.
int ReturnKey(const BoardRow& row, const LocalDateTime& now) {
  const int due = MinuteOfDayOf(row.returnTime);
  if (due < 0) return kMinutesPerDay;
  const int nowMinute = now.hour * 60 + now.minute;
  // Minutes since that time last came round; the added day keeps it within 0 to 1439. At 14:00,
  // 13:30 gives 30 and 15:00 gives 1380: the first, if overdue, sorts as -31, the second, if not,
  // as 1440 - 1380 = 60.
  const int since = (nowMinute - due + kMinutesPerDay) % kMinutesPerDay;
  if (IsOverdue(row.returnTime, now)) return -1 - since;
  return kMinutesPerDay - since;
}

}  // namespace

bool RowMatches(const BoardRow& row, std::string_view searchText) {
  if (row.handle.empty()) return false;
  return ContainsAtWholeChar(row.handle, searchText) || ContainsAtWholeChar(row.status, searchText);
}

std::vector<std::size_t> ShownRows(const std::vector<BoardRow>& rows, std::string_view searchText,
                                   const BoardOrder& order, const LocalDateTime& now) {
  const bool sorted = order.Column >= kHandleColumn && order.Column <= kReturnColumn;
  std::vector<std::size_t> shown;
  std::vector<std::size_t> unnamed;  // rows without a handle: last once sorted
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // RowMatches turns down rows without a handle, so unnamed stays empty during a search.
    if (!searchText.empty()) {
      if (RowMatches(rows[i], searchText)) shown.push_back(i);
    } else if (sorted && rows[i].handle.empty()) {
      unnamed.push_back(i);
    } else {
      shown.push_back(i);
    }
  }
  const bool down = order.Descending;
  auto sortBy = [&](auto keyOf) {
    std::stable_sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
      // Descending swaps the operands instead of negating the result, which keeps the ordering
      // strict and leaves equal rows in file order.
      return down ? keyOf(rows[b]) < keyOf(rows[a]) : keyOf(rows[a]) < keyOf(rows[b]);
    });
  };
  switch (order.Column) {
    case kHandleColumn:
      sortBy([](const BoardRow& r) -> const std::string& { return r.handle; });
      break;
    case kStatusColumn:
      sortBy([](const BoardRow& r) -> const std::string& { return r.status; });
      break;
    case kReturnColumn:
      sortBy([&now](const BoardRow& r) { return ReturnKey(r, now); });
      break;
    default:
      break;
  }
  // Appended after the sort, so Descending cannot bring these rows to the top.
  shown.insert(shown.end(), unnamed.begin(), unnamed.end());
  return shown;
}

OfficeCount CountOffice(const std::vector<BoardRow>& rows) {
  const std::string& present = PresentStatus();
  const std::string& left = LeftStatus();
  const std::string& paused = PausedStatus();
  static const BoardRow filler = SplitBoardLine(kFillerLine);
  OfficeCount count;
  for (const BoardRow& row : rows) {
    if (row.handle.empty() || row.status.empty() || row == filler) continue;
    if (row.status == present) {
      ++count.present;
    } else if (row.status == left) {
      ++count.left;
    } else if (row.status == paused) {
      ++count.paused;
    } else {
      // Whatever other text the status holds is taken as a destination.
      ++count.out;
    }
  }
  return count;
}

std::string OfficeLine(const OfficeCount& count) {
  const std::string dot = Sjis("・");
  return Sjis("在席 ") + std::to_string(count.present) + dot + Sjis("外出 ") +
         std::to_string(count.out) + dot + Sjis("退席 ") + std::to_string(count.left) + dot +
         Sjis("休止 ") + std::to_string(count.paused);
}

}  // namespace zolt
