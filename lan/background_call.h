// Work on the shared presence file runs on a thread of its own: a network share that stops
// answering blocks that thread, never the windows. The caller waits a bounded time and goes
// on without the result when it does not come; a late result is dropped, and the thread's
// state lives until the work returns, whoever has gone by then.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace zolt {

template <typename T>
class BackgroundCall {
 public:
  // Starts work unless a call is still pending; false when one is.
  bool Start(std::function<T()> work) {
    if (Pending()) return false;
    auto state = std::make_shared<State>();
    state_ = state;
    std::thread([state, work = std::move(work)]() mutable {
      T result = work();
      std::lock_guard lock(state->mutex);
      state->result = std::move(result);
      state->cv.notify_all();
    }).detach();
    return true;
  }

  // Started and its result not yet taken.
  bool Pending() const { return state_ != nullptr; }

  // True when the result is there, waiting at most waitMs for it.
  bool WaitFor(int waitMs) const {
    if (!state_) return false;
    std::unique_lock lock(state_->mutex);
    return state_->cv.wait_for(lock, std::chrono::milliseconds(waitMs),
                               [this] { return state_->result.has_value(); });
  }

  // The result once it is there (the call is then over); nothing while it runs.
  std::optional<T> Take() {
    if (!state_) return std::nullopt;
    std::optional<T> result;
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->result) return std::nullopt;
      result = std::move(state_->result);
    }
    state_.reset();
    return result;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<T> result;
  };
  std::shared_ptr<State> state_;
};

// The result of work when it returns within waitMs; nothing when it does not (the work goes
// on and its result is dropped).
template <typename T>
std::optional<T> RunBounded(std::function<T()> work, int waitMs) {
  BackgroundCall<T> call;
  call.Start(std::move(work));
  call.WaitFor(waitMs);
  return call.Take();
}

}  // namespace zolt
