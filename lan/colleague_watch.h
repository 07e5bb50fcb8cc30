// 戻ったら知らせる: the colleagues the user waits for, and which of them a read of the presence
// file shows back at their desk. Display-free; the watcher window feeds it every read.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_file.h"
#include "platform/clock.h"
#include "platform/text_lines.h"

namespace zolt {

class ColleagueWatch {
 public:
  // The watches kept in ZOLT.INI; a handle twice or an empty one is taken once or not at all.
  void Load(const WatchedColleagues& stored);
  // What goes to ZOLT.INI: the handles in the order watched, as many whole ones as fit a line.
  WatchedColleagues Stored() const;

  const std::vector<std::string>& Handles() const { return handles_; }
  bool Watches(std::string_view handle) const;
  bool Empty() const { return handles_.empty(); }
  void Watch(const std::string& handle);
  void Unwatch(std::string_view handle);
  // A watch stays after it has told (else it ends).
  bool keep = false;

  // The lines of a read: the watched handles whose line says 在席 now and said anything else
  // at the read before (or was missing from it), in the order watched. The first read after
  // Forget tells nobody: who is in already is not news. Each told watch ends unless keep.
  std::vector<std::string> TakeRead(const TextLines& lines);
  // Drops what the last read said (no reads happen while nobody is watched).
  void Forget();

 private:
  std::vector<std::string> handles_;
  std::map<std::string, bool, std::less<>> present_;  // handle: its line said 在席
  bool haveRead_ = false;
};

// "鈴木さんが席に戻りました 14:32" (Shift-JIS) for handle at now.
std::string ReturnNotice(std::string_view handle, const LocalDateTime& now);

}  // namespace zolt
