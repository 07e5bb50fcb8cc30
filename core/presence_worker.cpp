#include "core/presence_worker.h"

#include <chrono>
#include <vector>

namespace zolt {

namespace {

// How soon an update that found the lock held by another PC tries again.
constexpr std::chrono::milliseconds kRetryBusyAfter{1000};

}  // namespace

// An update of the own line: its status and everyone waiting for it. Changed only under the
// worker's lock while queued (Amend), read by the job once it runs.
struct PresenceWorker::PendingUpdate {
  std::string status;
  std::vector<Done> updated;
};

PresenceWorker::PresenceWorker(Post post) : worker_(std::move(post)) {}

PresenceWorker::~PresenceWorker() = default;

void PresenceWorker::Update(const std::string& handleName, const std::string& followMeFile,
                            const std::string& status,
                            std::function<void(PresenceWriteResult)> done) {
  Update(handleName, followMeFile, status, [done = std::move(done)](const PresenceFailure& f) {
    if (done) done(f.result);
  });
}

void PresenceWorker::Update(const std::string& handleName, const std::string& followMeFile,
                            const std::string& status, Done done) {
  const std::string key = handleName + '\n' + followMeFile;
  auto pending = std::make_shared<PendingUpdate>();
  pending->status = status;
  pending->updated.push_back(std::move(done));
  // A queued update of the same line takes the newer status: only the last one matters once
  // the share or the lock can be had again.
  if (worker_.Amend(key, [&] {
        if (std::shared_ptr<PendingUpdate> queued = pending_[key].lock()) {
          queued->status = status;
          queued->updated.push_back(std::move(pending->updated.front()));
        }
      })) {
    return;
  }
  pending_[key] = pending;
  worker_.Queue(
      [pending, handleName, followMeFile]() -> ShareWorker::Outcome {
        // The worker does not amend a job that has begun; what is taken here is answered
        // now, and a retry of the job may gather new callers meanwhile.
        std::vector<Done> updated;
        updated.swap(pending->updated);
        const std::string status = pending->status;
        PresenceFailure failure;
        PresenceWriteOptions options;
        options.lockHolder = &failure.lockHolder;
        options.error = &failure.error;
        failure.result = TryUpdateFollowMe(handleName, followMeFile, status, options);
        ShareWorker::Outcome outcome;
        outcome.answer = [updated = std::move(updated), failure] {
          for (const auto& done : updated) {
            if (done) done(failure);
          }
        };
        // Refused for a lock of another PC: written as soon as that lock is released or
        // stale, unless a newer status of this line takes its place meanwhile.
        if (failure.result == PresenceWriteResult::Busy) outcome.again = kRetryBusyAfter;
        return outcome;
      },
      key);
}

void PresenceWorker::ReadOwn(const std::string& path, const std::string& handle,
                             std::function<void(std::string)> done) {
  worker_.Queue([path, handle, done = std::move(done)]() -> ShareWorker::Outcome {
    std::string status = ReadOwnFollowMe(path, handle);
    return {[done, status = std::move(status)] { done(status); }, std::nullopt};
  });
}

}  // namespace zolt
