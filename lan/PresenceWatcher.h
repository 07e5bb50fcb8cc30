// 戻ったら知らせる at work: while any colleague is watched (and LAN operation is on), the
// presence file is read every 10 seconds on a share worker of its own, whether the board is
// open or not; the board's own reads count as reads. Nobody watched: no reads at all.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/share_worker.h"
#include "lan/colleague_watch.h"
#include "platform/text_lines.h"

namespace zolt {

struct WatcherServices {
  // Section Watch of ZOLT.INI; the write may throw ZoltError (the watches stay in force).
  std::function<WatchedColleagues()> readWatches;
  std::function<void(const WatchedColleagues&)> writeWatches;
  // The presence file while LAN operation is on; nothing while it is off.
  std::function<std::optional<std::string>()> presenceFile;
  // Reads the presence file on the worker's thread; empty: the file system's own.
  std::function<std::optional<TextLines>(const std::string& path)> readPresence;
  // A watched colleague is back: the handle and "鈴木さんが席に戻りました 14:32".
  std::function<void(const std::string& handle, const std::string& notice)> tell;
  // The lines of every read, the board's among them (the office line of the tray).
  std::function<void(const TextLines& lines)> seen;
};

class PresenceWatcher {
 public:
  static constexpr int kReadEveryMs = 10000;

  explicit PresenceWatcher(WatcherServices services);
  ~PresenceWatcher();

  bool Watches(const std::string& handle) const { return watch_.Watches(handle); }
  void SetWatched(const std::string& handle, bool watched);
  bool Keeps() const { return watch_.keep; }
  void SetKeeps(bool keep);
  const std::vector<std::string>& Handles() const { return watch_.Handles(); }
  // The handles of the last lines seen (by the watcher or the board), in the file's order.
  const std::vector<std::string>& KnownHandles() const { return known_; }
  // The lines of a read of the board.
  void TakeLines(const TextLines& lines);
  // LAN operation or the file changed: the reads start or stop.
  void Follow();
  bool Reading() const { return timer_.isActive(); }

 private:
  void onReadTick();
  void Store();

  QObject anchor_;  // answers of the worker run on the GUI thread while it lives
  WatcherServices services_;
  ColleagueWatch watch_;
  std::vector<std::string> known_;
  QTimer timer_;
  std::unique_ptr<ShareWorker> share_;
  bool readPending_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastLines_;
};

}  // namespace zolt
