// Installs the IDLEMON hook as the program does and reports every store into the idle
// counter, for the tests on desktops the test binaries cannot drive themselves (a Wayland
// compositor). Used by scripts/test-wayland.sh.
//
//   idlemon_probe SECONDS
//
// Counts down every 20 ms for SECONDS and prints, for each step that does not give the
// predecessor of the previous value, "reload <milliseconds since the install>" when the
// counter was set to IdleDelay, "behind <milliseconds> <n>" when it was set to IdleDelay - n
// (0 < n < 60), "jump <milliseconds> <value>" otherwise; then "end".
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "idlemon/idlemon.h"

namespace {

// The delay changes at every step, so that a store shows even where it gives the value
// the count had just reached, and its kind shows from which delay it took.
int16_t DelayOfStep(long step) {
  return step % 2 ? 1180 : 180;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: idlemon_probe SECONDS\n");
    return 2;
  }
  const auto run_for = std::chrono::seconds(std::atoi(argv[1]));
  const auto start = std::chrono::steady_clock::now();
  INSTALLJRPROC(0);
  std::printf("installed\n");
  std::fflush(stdout);
  long step = 0;
  SETSTTDELAY(DelayOfStep(step));
  int16_t previous = DECSVCTR();
  while (std::chrono::steady_clock::now() - start < run_for) {
    SETSTTDELAY(DelayOfStep(++step));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int16_t current = DECSVCTR();
    if (current != static_cast<int16_t>(previous - 1)) {
      const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
      const int stored = current + 1;
      // A store just before the delay changed took the previous step's delay.
      const int behind_now = DelayOfStep(step) - stored;
      const int behind_before = DelayOfStep(step - 1) - stored;
      const int behind = behind_now >= 0 && behind_now < 60 ? behind_now : behind_before;
      if (behind == 0) {
        std::printf("reload %lld\n", ms);
      } else if (behind > 0 && behind < 60) {
        std::printf("behind %lld %d\n", ms, behind);
      } else {
        std::printf("jump %lld %d\n", ms, current);
      }
      std::fflush(stdout);
    }
    previous = current;
  }
  REMOVEJRPROC();
  std::printf("end\n");
  return 0;
}
