// Another X client's view of the grabs: whether it may grab the keyboard or the pointer now,
// and a keyboard grab that it holds. Xlib stays in x_grab_probe.cpp (its macros clash with Qt).
#pragma once

namespace zolt::test {

bool KeyboardFree();
bool PointerFree();

class KeyboardHold {
 public:
  KeyboardHold();
  ~KeyboardHold() { Release(); }
  KeyboardHold(const KeyboardHold&) = delete;
  KeyboardHold& operator=(const KeyboardHold&) = delete;
  bool held() const { return display_ != nullptr; }
  void Release();

 private:
  void* display_ = nullptr;
};

}  // namespace zolt::test
