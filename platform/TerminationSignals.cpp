/*
 * A signal handler writes the signal's number as one byte into a socket pair; a notifier on the
 * other end wakes the event loop, where ReadPipe emits Received. The descriptors are file-wide
 * because a plain handler is given only the number. The pair is made before the handlers are
 * installed, and closed after the default actions are back.
 */
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace zolt {
namespace {

int pipeFds[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signalNumber) {
  // Only async-signal-safe work here: one byte into the pipe.
  const char byte = static_cast<char>(signalNumber);
  const int saved = errno;
  [[maybe_unused]] ssize_t written = write(pipeFds[1], &byte, 1);
  errno = saved;
}

void Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) return;
  // With a full buffer, write fails at once instead of blocking inside the handler.
  fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
  Install(SIGTERM, OnTerminationSignal);
  Install(SIGHUP, OnTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
  // Still -1 when socketpair failed, and then no handler was installed.
  if (pipeFds[0] < 0) return;
  Install(SIGTERM, SIG_DFL);
  Install(SIGHUP, SIG_DFL);
  close(pipeFds[0]);
  close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

void TerminationSignals::ReadPipe() {
  char byte = 0;
  if (read(pipeFds[0], &byte, 1) == 1) Q_EMIT Received(static_cast<unsigned char>(byte));
}

}  // namespace zolt
