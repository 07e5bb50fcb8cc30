#include "core/share_worker.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zolt {

namespace {

using Clock = std::chrono::steady_clock;

struct QueuedJob {
  ShareWorker::Job job;
  std::string key;
  Clock::time_point notBefore;
};

}  // namespace

struct ShareWorker::State {
  Post post;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<QueuedJob> jobs;
  bool stopping = false;
  bool busy = false;  // the thread is in a job
  std::thread thread;

  // The first job that may run now, or jobs.end(); the time the next one may, otherwise.
  std::deque<QueuedJob>::iterator NextReady(Clock::time_point now, Clock::time_point& next) {
    next = Clock::time_point::max();
    for (auto it = jobs.begin(); it != jobs.end(); ++it) {
      if (it->notBefore <= now) return it;
      next = std::min(next, it->notBefore);
    }
    return jobs.end();
  }

  static void Run(std::shared_ptr<State> self) {
    std::unique_lock<std::mutex> lock(self->mutex);
    for (;;) {
      self->busy = false;
      if (self->stopping) return;
      Clock::time_point next;
      auto ready = self->NextReady(Clock::now(), next);
      if (ready == self->jobs.end()) {
        if (next == Clock::time_point::max()) {
          self->wake.wait(lock);
        } else {
          self->wake.wait_until(lock, next);
        }
        continue;
      }
      QueuedJob job = std::move(*ready);
      self->jobs.erase(ready);
      self->busy = true;
      lock.unlock();
      Outcome outcome = job.job();
      lock.lock();
      // Under the mutex, so that the owner's destructor cannot pass while an answer is on
      // its way.
      if (self->stopping) return;
      if (outcome.answer) self->post(std::move(outcome.answer));
      if (outcome.again) {
        job.notBefore = Clock::now() + *outcome.again;
        self->jobs.push_back(std::move(job));
      }
    }
  }
};

ShareWorker::ShareWorker(Post post) : state_(std::make_shared<State>()) {
  state_->post = std::move(post);
  state_->thread = std::thread(&State::Run, state_);
}

ShareWorker::~ShareWorker() {
  bool busy;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
    state_->jobs.clear();
    busy = state_->busy;
  }
  state_->wake.notify_all();
  // A thread in a job may sit on a silent share for good: it ends by itself once it
  // answers, holding the state alive until then.
  if (busy) {
    state_->thread.detach();
  } else {
    state_->thread.join();
  }
}

void ShareWorker::Queue(Job job, std::string key) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->jobs.push_back({std::move(job), std::move(key), Clock::time_point::min()});
  }
  state_->wake.notify_one();
}

bool ShareWorker::Amend(const std::string& key, const std::function<void()>& amend) {
  if (key.empty()) return false;
  std::lock_guard<std::mutex> lock(state_->mutex);
  for (const QueuedJob& job : state_->jobs) {
    if (job.key == key) {
      amend();
      return true;
    }
  }
  return false;
}

}  // namespace zolt
