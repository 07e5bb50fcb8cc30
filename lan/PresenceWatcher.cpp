#include "lan/PresenceWatcher.h"

#include "lan/presence_list.h"
#include "platform/clock.h"

namespace zolt {
namespace {

// Lines the board read this recently stand for the watcher's own read.
constexpr auto kFreshLines = std::chrono::milliseconds(PresenceWatcher::kReadEveryMs - 1000);

}  // namespace

PresenceWatcher::PresenceWatcher(WatcherServices services) : services_(std::move(services)) {
  if (services_.readWatches) watch_.Load(services_.readWatches());
  timer_.setInterval(kReadEveryMs);
  QObject::connect(&timer_, &QTimer::timeout, &anchor_, [this] { onReadTick(); });
  share_ = std::make_unique<ShareWorker>([this](std::function<void()> answer) {
    QMetaObject::invokeMethod(&anchor_, std::move(answer), Qt::QueuedConnection);
  });
  Follow();
}

PresenceWatcher::~PresenceWatcher() {
  share_.reset();  // answers nothing more
}

void PresenceWatcher::SetWatched(const std::string& handle, bool watched) {
  if (watched) {
    watch_.Watch(handle);
  } else {
    watch_.Unwatch(handle);
  }
  Store();
  Follow();
}

void PresenceWatcher::SetKeeps(bool keep) {
  watch_.keep = keep;
  Store();
}

void PresenceWatcher::Store() {
  if (!services_.writeWatches) return;
  try {
    services_.writeWatches(watch_.Stored());
  } catch (...) {
    // A ZOLT.INI that cannot be written keeps the watches of this run only.
  }
}

void PresenceWatcher::Follow() {
  const bool reading = !watch_.Empty() && services_.presenceFile && services_.presenceFile();
  if (reading && !timer_.isActive()) {
    timer_.start();
    onReadTick();  // the baseline at once, not 10 s later
  } else if (!reading && timer_.isActive()) {
    timer_.stop();
    watch_.Forget();
  }
}

void PresenceWatcher::TakeLines(const TextLines& lines) {
  known_ = HandlesOf(lines);
  lastLines_ = std::chrono::steady_clock::now();
  if (services_.seen) services_.seen(lines);
  if (watch_.Empty()) return;
  const std::size_t before = watch_.Handles().size();
  const std::vector<std::string> back = watch_.TakeRead(lines);
  const LocalDateTime now = Now();
  for (const std::string& handle : back) {
    if (services_.tell) services_.tell(handle, ReturnNotice(handle, now));
  }
  if (watch_.Handles().size() != before) {
    Store();
    Follow();
  }
}

void PresenceWatcher::onReadTick() {
  // A share that has not answered keeps its read; nothing else is queued behind it.
  if (readPending_) return;
  if (lastLines_ && std::chrono::steady_clock::now() - *lastLines_ < kFreshLines) return;
  const std::optional<std::string> path =
      services_.presenceFile ? services_.presenceFile() : std::nullopt;
  if (!path) return;
  std::function<std::optional<TextLines>(const std::string&)> read = services_.readPresence;
  if (!read) read = ReadPresenceLinesNow;
  readPending_ = true;
  share_->Queue([this, read, path = *path]() -> ShareWorker::Outcome {
    std::optional<TextLines> lines = read(path);
    return {[this, lines = std::move(lines)] {
              readPending_ = false;
              // A failed read tells nothing; the next one compares with the last good one.
              if (lines && timer_.isActive()) TakeLines(*lines);
            },
            std::nullopt};
  });
}

}  // namespace zolt
