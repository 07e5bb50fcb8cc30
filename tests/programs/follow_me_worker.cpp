// Writes its own presence line many times, as one PC of a busy LAN does, and checks after
// each write that its line holds what it wrote: another writer working from a stale copy
// of the file would put an older status back.
//   follow_me_worker FILE HANDLE COUNT [remote | --then-hold-lock | --retry-busy | -] [PAUSE_MS]
// With remote it writes HANDLE's line as the remote destination change of another PC does.
// With --retry-busy an update refused as busy is tried again. PAUSE_MS is added to the pause
// between updates.
// With --then-hold-lock it takes the presence lock after its updates, prints "holding" and
// waits there to be killed: a PC that dies while it holds the lock.
// Between updates it pauses a few milliseconds: a PC's updates are events, not a tight loop
// that would take the lock again before any waiter could look.
// Exit 0 when all went well, 2 when an update failed, 3 when the own line was overwritten.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/file_lock.h"
#include "core/follow_me.h"
#include "lan/remote_change.h"

int main(int argc, char** argv) {
  const std::string mode = argc >= 5 ? argv[4] : "";
  const bool remote = mode == "remote";
  const bool hold = mode == "--then-hold-lock";
  const bool retryBusy = mode == "--retry-busy";
  const bool plain = mode == "-" || argc == 4;
  const int pauseMs = argc == 6 ? std::atoi(argv[5]) : 0;
  if (argc < 4 || argc > 6 || !(remote || hold || retryBusy || plain)) {
    std::fprintf(stderr,
                 "usage: follow_me_worker FILE HANDLE COUNT [remote | --then-hold-lock | "
                 "--retry-busy | -] [PAUSE_MS]\n");
    return 1;
  }
  const std::string file = argv[1];
  const std::string handle = argv[2];
  const int count = std::atoi(argv[3]);
  // What is checked here is that nothing is lost; a long wait keeps a loaded test machine
  // from turning into failed updates. The longest wait is reported below.
  zolt::PresenceWriteOptions options;
  options.lockWaitMs = 30000;
  std::minstd_rand random(static_cast<unsigned>(getpid()));
  std::chrono::steady_clock::duration longest{};
  for (int n = 0; n < count; ++n) {
    const std::string status = std::to_string(n);
    const auto start = std::chrono::steady_clock::now();
    bool written = false;
    int result = 0, error = 0;
    options.error = &error;
    if (remote) {
      const auto change = zolt::ChangeRemoteLine(
          file, handle, zolt::ComposeRemoteLine(handle, status, std::nullopt),
          options.lockWaitMs + 5000, options.lockWaitMs);
      written = change.outcome == zolt::RemoteChangeOutcome::Written;
      result = static_cast<int>(change.failure.result);
      error = change.failure.error;
    } else {
      zolt::PresenceWriteResult own;
      // A holder whose lock was broken while it stalled is refused as busy: it tries again,
      // as the program's queue does.
      while ((own = zolt::TryUpdateFollowMe(handle, file, status, options)) ==
                 zolt::PresenceWriteResult::Busy &&
             retryBusy) {
        std::printf("%s: update %d refused as busy, tried again\n", handle.c_str(), n);
      }
      written = own == zolt::PresenceWriteResult::Written;
      result = static_cast<int>(own);
    }
    longest = std::max(longest, std::chrono::steady_clock::now() - start);
    if (!written) {
      // The result as its number in PresenceWriteResult, and the system's cause.
      std::fprintf(stderr, "%s: update %d failed (result %d, %s)\n", handle.c_str(), n, result,
                   error ? std::strerror(error) : "no cause");
      return 2;
    }
    const std::string readBack = zolt::ReadOwnFollowMe(file, handle);
    if (readBack != status) {
      std::fprintf(stderr, "%s: wrote %s, read back \"%s\"\n", handle.c_str(), status.c_str(),
                   readBack.c_str());
      return 3;
    }
    usleep(static_cast<useconds_t>(pauseMs) * 1000 + 2000 +
           static_cast<useconds_t>(random() % 4000));
  }
  if (hold) {
    zolt::FileLock lock(zolt::LockPathFor(file));
    std::printf("%s\n", lock.held() ? "holding" : "lock not had");
    std::fflush(stdout);
    for (;;) pause();
  }
  // For the record of how long an update waited at worst under this load.
  std::printf("%s: longest update %lld ms\n", handle.c_str(),
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()));
  return 0;
}
