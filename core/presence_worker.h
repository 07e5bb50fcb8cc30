// The own line's updates and read-backs off the GUI thread, on a ShareWorker of their own.
// Answers come back through the owner's post function (which runs them on the owner's
// thread, the GUI's event loop).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/follow_me.h"
#include "core/share_worker.h"

namespace zolt {

// How long the windows wait for an update of the own line before they give it up: the lock
// wait, and a second for the file's own work on a share that answers.
constexpr int kPresenceAnswerMs = PresenceWriteOptions{}.lockWaitMs + 1000;

class PresenceWorker {
 public:
  using Post = ShareWorker::Post;

  explicit PresenceWorker(Post post);
  // Drops what is queued and answers nothing more.
  ~PresenceWorker();
  PresenceWorker(const PresenceWorker&) = delete;
  PresenceWorker& operator=(const PresenceWorker&) = delete;

  // Queues the update of the own line (TryUpdateFollowMe). An update of the same handle and
  // file that is still queued takes the newer status in place of its own: only the last
  // status matters once the share answers again. done gets the outcome (with the PC
  // holding the lock for Busy). An update refused
  // for the lock of another PC (Busy) is answered so and stays queued: it is tried again
  // every second until it is written or fails otherwise.
  using Done = std::function<void(const PresenceFailure&)>;
  void Update(const std::string& handleName, const std::string& followMeFile,
              const std::string& status, Done done);
  // The same, for callers that need the result only.
  void Update(const std::string& handleName, const std::string& followMeFile,
              const std::string& status, std::function<void(PresenceWriteResult)> done = {});
  // Queues ReadOwnFollowMe; done gets the status text ("" for nothing).
  void ReadOwn(const std::string& path, const std::string& handle,
               std::function<void(std::string)> done);

 private:
  struct PendingUpdate;
  // Owner's thread only: the queued update of each line, for Amend.
  std::map<std::string, std::weak_ptr<PendingUpdate>> pending_;
  ShareWorker worker_;
};

}  // namespace zolt
