// Work on the shared directory, off the owner's thread. A share that stops answering blocks a
// read or write for as long as it is silent; on a thread of its own that blocks this worker
// only, never the windows. Jobs run one after the other in the order queued; each gives back
// an answer, which runs through the owner's post function (on the owner's thread: the GUI's
// event loop). Every piece of the program that touches the presence file off the GUI thread
// goes through here.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

// The result of work when it returns within waitMs, on a worker of its own; nothing when it
// does not (the work goes on and its result is dropped). For callers without an event loop.
template <typename T>
std::optional<T> RunWithin(std::function<T()> work, int waitMs) {
  struct Result {
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<T> value;
  };
  auto result = std::make_shared<Result>();
  {
    // The answer runs on the worker's thread: there is no owner's loop to post to.
    ShareWorker worker([](std::function<void()> answer) { answer(); });
    worker.Queue([work = std::move(work), result]() -> ShareWorker::Outcome {
      auto value = std::make_shared<T>(work());
      return {[result, value] {
                std::lock_guard<std::mutex> lock(result->mutex);
                result->value = std::move(*value);
                result->cv.notify_all();
              },
              std::nullopt};
    });
    std::unique_lock<std::mutex> lock(result->mutex);
    result->cv.wait_for(lock, std::chrono::milliseconds(waitMs),
                        [&] { return result->value.has_value(); });
  }
  std::lock_guard<std::mutex> lock(result->mutex);
  return std::move(result->value);
}

}  // namespace zolt
