#include "watch_thread.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace idlemon {

bool WatchThread::Start(Body body, void* context) noexcept {
  if (started_) return false;
  wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd_ < 0) return false;
  body_ = body;
  context_ = context;
  sigset_t all_signals;
  sigset_t caller_signals;
  sigfillset(&all_signals);
  pthread_sigmask(SIG_SETMASK, &all_signals, &caller_signals);
  const bool created = pthread_create(&thread_, nullptr, Main, this) == 0;
  pthread_sigmask(SIG_SETMASK, &caller_signals, nullptr);
  if (!created) {
    close(wake_fd_);
    wake_fd_ = -1;
    return false;
  }
  // Named from here, so that the name is there as soon as the install returns.
  pthread_setname_np(thread_, "idlemon");
  started_ = true;
  owner_pid_ = getpid();
  return true;
}

bool WatchThread::forked() const noexcept {
  return started_ && getpid() != owner_pid_;
}

bool WatchThread::Stop() noexcept {
  if (!started_) return true;
  if (forked()) {
    // The descriptor is a copy of the parent's: writing to it would end the parent's watch.
    started_ = false;
    close(wake_fd_);
    wake_fd_ = -1;
    return true;
  }
  started_ = false;
  if (pthread_equal(thread_, pthread_self())) {
    // Only reachable if the process ends from within the watch thread.
    pthread_detach(thread_);
    return false;
  }
  const uint64_t one = 1;
  while (write(wake_fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
  pthread_join(thread_, nullptr);
  close(wake_fd_);
  wake_fd_ = -1;
  return true;
}

void* WatchThread::Main(void* self) noexcept {
  auto* thread = static_cast<WatchThread*>(self);
  thread->body_(thread->context_);
  return nullptr;
}

}  // namespace idlemon
