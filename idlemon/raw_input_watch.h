// Watches every keyboard and mouse input of an X display through XInput 2 raw events,
// on a thread of its own with its own connection. The events are only observed, so the
// watch never delays or changes input.
#ifndef IDLEMON_RAW_INPUT_WATCH_H
#define IDLEMON_RAW_INPUT_WATCH_H

#include <atomic>

#include "watch_thread.h"

typedef struct _XDisplay Display;

namespace idlemon {

class RawInputWatch {
 public:
  using InputHandler = void (*)() noexcept;

  RawInputWatch() = default;
  RawInputWatch(const RawInputWatch&) = delete;
  RawInputWatch& operator=(const RawInputWatch&) = delete;
  ~RawInputWatch() { Stop(); }

  // Connects to the display named by $DISPLAY and calls on_input from the watch thread for
  // each raw key press, button press and motion. Returns false, with nothing left open,
  // when there is no display, no XInput 2 or no thread. Must not be called while running.
  bool Start(InputHandler on_input) noexcept;

  // Wakes and joins the watch thread and closes the connection; nothing when not running.
  // In a forked child the watch (of the parent) is only forgotten.
  void Stop() noexcept;

  bool running() const noexcept { return thread_.running(); }

  // Puts back the process-wide Xlib I/O error handler that the first Start replaced, so
  // that Xlib does not call into an unloaded library. Only while no watch runs.
  static void RestoreIoErrorHandler() noexcept;

 private:
  static void Body(void* self) noexcept;
  void Run() noexcept;
  void WatchEvents() noexcept;
  void CloseAll() noexcept;

  // Owned by the watch thread while it runs.
  Display* display_ = nullptr;
  int xi_opcode_ = 0;
  InputHandler on_input_ = nullptr;
  // Set when Xlib reports the connection lost; the thread then ends by itself.
  std::atomic<bool> connection_lost_{false};
  WatchThread thread_;
};

}  // namespace idlemon

#endif  // IDLEMON_RAW_INPUT_WATCH_H
