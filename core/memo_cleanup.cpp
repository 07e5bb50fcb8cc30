#include "core/memo_cleanup.h"

#include <array>
#include <optional>

#include "platform/clock.h"
#include "platform/files.h"

namespace zolt {

namespace {

constexpr std::array<int, 6> kAgeDaysByMode = {0, 1, 3, 7, 31, 92};

// Local wall-clock time as milliseconds on one line, so that "now minus n days" is taken on
// the calendar, as the local clock shows it.
int64_t WallClockMillis(const LocalDateTime& t) {
  const int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + int64_t(t.second) * 1000 + t.millisecond;
}

}  // namespace

int MemoAgeDays(int16_t memDeleteMode) {
  if (memDeleteMode < 0 || memDeleteMode >= int16_t(kAgeDaysByMode.size())) return 0;
  return kAgeDaysByMode[std::size_t(memDeleteMode)];
}

void DeleteOldMemos(const std::string& dir, int16_t memDeleteMode) {
  const int days = MemoAgeDays(memDeleteMode);
  if (days == 0) return;
  const int64_t limit = WallClockMillis(Now()) - int64_t(days) * 24 * 3600 * 1000;
  const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (const std::string& name : ListFiles(base, "*.MEM")) {
    const std::string path = base + name;
    const std::optional<std::time_t> written = LastWriteTime(path);
    if (!written) continue;
    LocalDateTime local = LocalFromEpoch(*written);
    local.millisecond = 0;
    if (WallClockMillis(local) < limit) DeleteFileAt(path);
  }
}

}  // namespace zolt
