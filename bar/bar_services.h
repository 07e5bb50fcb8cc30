// What the bar asks of the password prompt, a window of another subsystem. main/ hands the
// real prompt in; without one an interruption never prompts and the bar stays up.
#pragma once

#include <functional>
#include <string>

namespace zolt {

struct BarPasswordPrompt {
  // "開始時刻 " + T into the memo, each time the bar is shown.
  std::function<void()> addStartLine;
  // Empties the field and starts the interruption's memo block.
  std::function<void(int interruptCount)> prepare;
  // Shows the prompt modally; the text typed (Shift-JIS), empty on Cancel.
  std::function<std::string()> run;
  // After the right password: writes the memo file (false when it could not be written).
  std::function<bool(const std::string& memoDir)> completeWithRightPassword;
};

}  // namespace zolt
