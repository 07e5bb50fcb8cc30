#include "core/presence_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace zolt {

namespace {

struct Job {
  // An update: its key, status and everyone waiting for it.
  std::string handleName;
  std::string followMeFile;
  std::string status;
  std::vector<std::function<void(PresenceWriteResult)>> updated;
  // A read-back of the own status (handleName, in the file followMeFile).
  std::function<void(std::string)> read;
};

}  // namespace

struct PresenceWorker::State {
  Post post;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> jobs;
  bool stopping = false;
  bool busy = false;  // the thread is in a job
  std::thread thread;

  // Hands an answer to the owner unless it has gone; under the mutex, so that the owner's
  // destructor cannot pass while an answer is on its way.
  void Answer(std::function<void()> answer) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!stopping) post(std::move(answer));
  }

  static void Run(std::shared_ptr<State> self) {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> lock(self->mutex);
        self->busy = false;
        self->wake.wait(lock, [&] { return self->stopping || !self->jobs.empty(); });
        if (self->stopping) return;
        job = std::move(self->jobs.front());
        self->jobs.pop_front();
        self->busy = true;
      }
      if (job->read) {
        std::string status = ReadOwnFollowMe(job->followMeFile, job->handleName);
        self->Answer([job, status = std::move(status)] { job->read(status); });
      } else {
        const PresenceWriteResult result =
            TryUpdateFollowMe(job->handleName, job->followMeFile, job->status);
        self->Answer([job, result] {
          for (const auto& done : job->updated) {
            if (done) done(result);
          }
        });
      }
    }
  }
};

PresenceWorker::PresenceWorker(Post post) : state_(std::make_shared<State>()) {
  state_->post = std::move(post);
  state_->thread = std::thread(&State::Run, state_);
}

PresenceWorker::~PresenceWorker() {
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

void PresenceWorker::Update(const std::string& handleName, const std::string& followMeFile,
                            const std::string& status,
                            std::function<void(PresenceWriteResult)> done) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const std::shared_ptr<Job>& job : state_->jobs) {
      if (!job->read && job->handleName == handleName && job->followMeFile == followMeFile) {
        job->status = status;
        job->updated.push_back(std::move(done));
        return;
      }
    }
    auto job = std::make_shared<Job>();
    job->handleName = handleName;
    job->followMeFile = followMeFile;
    job->status = status;
    job->updated.push_back(std::move(done));
    state_->jobs.push_back(std::move(job));
  }
  state_->wake.notify_one();
}

void PresenceWorker::ReadOwn(const std::string& path, const std::string& handle,
                             std::function<void(std::string)> done) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto job = std::make_shared<Job>();
    job->followMeFile = path;
    job->handleName = handle;
    job->read = std::move(done);
    state_->jobs.push_back(std::move(job));
  }
  state_->wake.notify_one();
}

}  // namespace zolt
