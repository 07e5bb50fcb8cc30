// The presence file's work off the GUI thread. A share that stops answering blocks a read
// or write there for as long as it is silent; on a thread of its own that blocks this worker
// only, never the windows. Answers come back through the owner's post function (which runs
// them on the owner's thread, the GUI's event loop).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/follow_me.h"

namespace zolt {

// How long the windows wait for an update of the own line before they give it up: the lock
// wait, and a second for the file's own work on a share that answers.
constexpr int kPresenceAnswerMs = PresenceWriteOptions{}.lockWaitMs + 1000;

class PresenceWorker {
 public:
  // Runs a function on the owner's thread later; callable from any thread, never blocking.
  using Post = std::function<void(std::function<void()>)>;

  explicit PresenceWorker(Post post);
  // Drops what is queued and answers nothing more; a job stuck on a share is left to end
  // on its own thread.
  ~PresenceWorker();
  PresenceWorker(const PresenceWorker&) = delete;
  PresenceWorker& operator=(const PresenceWorker&) = delete;

  // Queues the update of the own line (TryUpdateFollowMe). An update of the same handle and
  // file that is still queued takes the newer status in place of its own: only the last
  // status matters once the share answers again. done gets the outcome.
  void Update(const std::string& handleName, const std::string& followMeFile,
              const std::string& status, std::function<void(PresenceWriteResult)> done = {});
  // Queues ReadOwnFollowMe; done gets the status text ("" for nothing).
  void ReadOwn(const std::string& path, const std::string& handle,
               std::function<void(std::string)> done);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace zolt
