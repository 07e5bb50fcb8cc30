// The thread of an input watch: started with every signal blocked (signals stay with the
// caller's threads), named "idlemon", woken for its end through an eventfd.
#ifndef IDLEMON_WATCH_THREAD_H
#define IDLEMON_WATCH_THREAD_H

#include <pthread.h>
#include <sys/types.h>

namespace idlemon {

class WatchThread {
 public:
  using Body = void (*)(void* context) noexcept;

  WatchThread() = default;
  WatchThread(const WatchThread&) = delete;
  WatchThread& operator=(const WatchThread&) = delete;
  ~WatchThread() { Stop(); }

  // Runs body(context) on a new thread; false, with nothing left open, when no thread or
  // no eventfd can be made. Must not be called while running.
  bool Start(Body body, void* context) noexcept;

  // Wakes the thread (wake_fd() becomes readable) and joins it. In a forked child, where
  // the thread does not exist, it only forgets it. Nothing when not running. False only
  // when called from the watch thread itself, which then goes on with what it uses.
  bool Stop() noexcept;

  bool running() const noexcept { return started_; }
  // True in a forked child of the process that started the thread.
  bool forked() const noexcept;
  // The body polls this descriptor and returns once it is readable.
  int wake_fd() const noexcept { return wake_fd_; }

 private:
  static void* Main(void* self) noexcept;

  Body body_ = nullptr;
  void* context_ = nullptr;
  int wake_fd_ = -1;
  pthread_t thread_{};
  bool started_ = false;
  pid_t owner_pid_ = 0;
};

}  // namespace idlemon

#endif  // IDLEMON_WATCH_THREAD_H
