// Updates the own line through the program's presence worker, as START does, and follows
// the file until the status is there:
//   presence_queue_probe FILE HANDLE STATUS SECONDS
// Prints the first answer and how long the status took to reach the file; exit 0 when it
// got there within SECONDS, 1 otherwise.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/presence_worker.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: presence_queue_probe FILE HANDLE STATUS SECONDS\n");
    return 2;
  }
  const std::string file = argv[1], handle = argv[2], status = argv[3];
  const auto limit = std::chrono::seconds(std::atoi(argv[4]));
  std::mutex mutex;
  std::deque<std::function<void()>> answers;
  zolt::PresenceWorker worker([&](std::function<void()> answer) {
    std::lock_guard<std::mutex> lock(mutex);
    answers.push_back(std::move(answer));
  });
  const auto start = std::chrono::steady_clock::now();
  auto since = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  bool answered = false;
  worker.Update(handle, file, status, [&](zolt::PresenceWriteResult result) {
    answered = true;
    std::printf("answered after %lld ms: %s\n", static_cast<long long>(since()),
                result == zolt::PresenceWriteResult::Written ? "written"
                : result == zolt::PresenceWriteResult::Busy  ? "refused for the lock"
                                                             : "failed");
  });
  while (std::chrono::steady_clock::now() - start < limit) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      while (!answers.empty()) {
        answers.front()();
        answers.pop_front();
      }
    }
    if (answered && zolt::ReadOwnFollowMe(file, handle) == status) {
      std::printf("status in the file after %lld ms\n", static_cast<long long>(since()));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::printf("status not in the file after %lld ms\n", static_cast<long long>(since()));
  return 1;
}
