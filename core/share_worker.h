// Work on the shared directory, off the owner's thread. A share that stops answering blocks a
// read or write for as long as it is silent; on a thread of its own that blocks this worker
// only, never the windows. Jobs run one after the other in the order queued; each gives back
// an answer, which runs through the owner's post function (on the owner's thread: the GUI's
// event loop). Every piece of the program that touches the presence file off the GUI thread
// goes through here.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zolt {

class ShareWorker {
 public:
  // Runs a function on the owner's thread later; callable from any thread, never blocking.
  using Post = std::function<void(std::function<void()>)>;

  // What a job gives back: the answer for the owner (may be empty), and, when set, that the
  // job is to run again after this long (it stays amendable under its key until then).
  struct Outcome {
    std::function<void()> answer;
    std::optional<std::chrono::milliseconds> again;
  };
  using Job = std::function<Outcome()>;

  explicit ShareWorker(Post post);
  // Drops what is queued and answers nothing more; a job stuck on a share is left to end on
  // its own thread, which then ends too.
  ~ShareWorker();
  ShareWorker(const ShareWorker&) = delete;
  ShareWorker& operator=(const ShareWorker&) = delete;

  // Queues job under key (empty: no key).
  void Queue(Job job, std::string key = {});
  // Runs amend, under the worker's lock, when a job of key is queued and not yet begun (also
  // one waiting to run again), and returns true; false when there is none.
  bool Amend(const std::string& key, const std::function<void()>& amend);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace zolt
