/*
 * Finds out which awaited colleagues have come back by comparing two successive reads of the
 * presence file. TakeRead builds a map of who is present, compares it with the map of the read
 * before and then keeps the new one. Load and Stored carry the watched handles to and from a
 * single line joined by colons. Forget drops the comparison base, so the read after it only sets a
 * new one.
 */
#include "lan/colleague_watch.h"

#include <algorithm>

#include "core/follow_me.h"
#include "core/time_text.h"
#include "lan/agd_board.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

// No handle holds ":": a presence line's handle ends at its first one.
constexpr char kHandleSeparator = ':';

}  // namespace

// Watch does the filtering: "A:B::A" leaves A and B, the empty piece and the second A being
// dropped.
void ColleagueWatch::Load(const WatchedColleagues& stored) {
  handles_.clear();
  keep = stored.Keep;
  std::string_view rest = stored.Handles;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(kHandleSeparator), rest.size());
    Watch(std::string(rest.substr(0, end)));
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
  }
}

WatchedColleagues ColleagueWatch::Stored() const {
  WatchedColleagues stored;
  stored.Keep = keep;
  for (const std::string& handle : handles_) {
    const std::size_t more = handle.size() + (stored.Handles.empty() ? 0 : 1);
    // Stops at the first handle that does not fit, so what is stored is an unbroken start of the
    // list.
    if (stored.Handles.size() + more > kMaxLineBytes) break;
    if (!stored.Handles.empty()) stored.Handles += kHandleSeparator;
    stored.Handles += handle;
  }
  return stored;
}

bool ColleagueWatch::Watches(std::string_view handle) const {
  return std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
}

void ColleagueWatch::Watch(const std::string& handle) {
  // A handle holding the separator would come back from Load as two.
  if (handle.empty() || handle.find(kHandleSeparator) != std::string::npos) return;
  if (!Watches(handle)) handles_.push_back(handle);
}

void ColleagueWatch::Unwatch(std::string_view handle) {
  std::erase(handles_, handle);
  if (handles_.empty()) Forget();
}

void ColleagueWatch::Forget() {
  present_.clear();
  haveRead_ = false;
}

std::vector<std::string> ColleagueWatch::TakeRead(const TextLines& lines) {
  // Takes in unwatched handles too, so a watch added between two reads already has an earlier
  // state to compare with.
  std::map<std::string, bool, std::less<>> present;
  for (const std::string& line : lines) {
    const BoardRow row = SplitBoardLine(line);
    // A handle listed twice: its first line counts, as on the board's first row of it.
    if (!row.handle.empty()) present.emplace(row.handle, row.status == PresentStatus());
  }
  std::vector<std::string> back;
  if (haveRead_) {
    for (const std::string& handle : handles_) {
      const auto now = present.find(handle);
      if (now == present.end() || !now->second) continue;
      const auto before = present_.find(handle);
      if (before == present_.end() || !before->second) back.push_back(handle);
    }
  }
  present_ = std::move(present);
  haveRead_ = true;
  if (!keep) {
    for (const std::string& handle : back) std::erase(handles_, handle);
    // Has to follow the assignment to present_ above, which would otherwise bring the dropped
    // state back.
    if (handles_.empty()) Forget();
  }
  return back;
}

std::string ReturnNotice(std::string_view handle, const LocalDateTime& now) {
  std::string time = TimeText(uint16_t(now.hour), uint16_t(now.minute));
  // The text before the time already ends in a space.
  if (!time.empty() && time.front() == ' ') time.erase(0, 1);
  return std::string(handle) + Sjis("さんが席に戻りました ") + time;
}

}  // namespace zolt
