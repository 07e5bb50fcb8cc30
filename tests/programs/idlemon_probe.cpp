// Installs the IDLEMON hook as the program does and reports every reload of the idle
// counter, for the tests on desktops the test binaries cannot drive themselves (a Wayland
// compositor). Used by scripts/test-wayland.sh.
//
//   idlemon_probe SECONDS
//
// Sets the delay to 180, counts down every 20 ms for SECONDS and prints
// "reload <milliseconds since the install> <value>" whenever a step does not give the
// predecessor of the previous value, then "end".
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "idlemon/idlemon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: idlemon_probe SECONDS\n");
    return 2;
  }
  const auto run_for = std::chrono::seconds(std::atoi(argv[1]));
  const auto start = std::chrono::steady_clock::now();
  INSTALLJRPROC(0);
  SETSTTDELAY(180);
  std::printf("installed\n");
  std::fflush(stdout);
  int16_t previous = DECSVCTR();
  while (std::chrono::steady_clock::now() - start < run_for) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int16_t current = DECSVCTR();
    if (current != static_cast<int16_t>(previous - 1)) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
      std::printf("reload %lld %d\n", static_cast<long long>(ms), current);
      std::fflush(stdout);
    }
    previous = current;
  }
  REMOVEJRPROC();
  std::printf("end\n");
  return 0;
}
