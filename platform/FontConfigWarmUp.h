// Fontconfig reads its configuration (some hundred XML files) and its font caches at the
// first font lookup, which takes about as long as making the whole main window. Begun on a
// thread of its own while Qt connects to the display, that reading is done, or nearly so,
// when the main window asks for its first font.
#pragma once

#include <thread>

namespace zolt {

class FontConfigWarmUp {
 public:
  // Sets the program's locale from the environment, as the application object does, and
  // starts the reading; call once no other thread changes the environment any more.
  FontConfigWarmUp();
  // Waits for it.
  ~FontConfigWarmUp();
  FontConfigWarmUp(const FontConfigWarmUp&) = delete;
  FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

  // Waits for the reading; call before the first font is looked up, so that Qt finds the
  // configuration loaded rather than loading a second one beside it.
  void Wait();

 private:
  std::thread thread_;
};

}  // namespace zolt
