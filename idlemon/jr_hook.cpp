// INSTALLJRPROC / REMOVEJRPROC: the system-wide input watch that reloads the idle counter.
#include <mutex>

#include "idle_counter.h"
#include "idlemon.h"
#include "raw_input_watch.h"

namespace {

struct InputHook {
  std::mutex mutex;
  idlemon::RawInputWatch watch;

  // Neither a watch thread nor an Xlib handler may outlive the library: both go when the
  // library is unloaded.
  ~InputHook() {
    try {
      std::lock_guard lock(mutex);
      watch.Stop();
      idlemon::RawInputWatch::RestoreIoErrorHandler();
    } catch (...) {
    }
  }
};

InputHook hook;

}  // namespace

extern "C" {

void INSTALLJRPROC(uint16_t /*module*/) {
  try {
    std::lock_guard lock(hook.mutex);
    hook.watch.Stop();
    // A failed start leaves no watch: the counter then only runs down.
    hook.watch.Start(idlemon::ReloadIdleCount);
  } catch (...) {
  }
}

void REMOVEJRPROC(void) {
  try {
    std::lock_guard lock(hook.mutex);
    hook.watch.Stop();
  } catch (...) {
  }
}

}  // extern "C"
