// Asking the desktop's input method for hiragana input, as a memo or a phrase box wants when
// it takes the focus, or for direct input, as a number, a path or a handle wants. Neither
// ibus nor fcitx5 honours a Qt input-method hint for a kana mode, so each is asked through
// its own bus interface:
//   - ibus: ibus-mozc's engine property "InputMode.Hiragana" or "InputMode.Direct" on the
//     ibus bus (ibus keeps one state for the whole program, so every field asks for its own);
//   - fcitx5: Controller1.Activate() or Deactivate() on the session bus, which turns the
//     input method of the focused field on (fcitx5-mozc starts in hiragana) or off.
// The user can still switch it (Hankaku/Zenkaku) in the field. The calls do not wait for an
// answer; without either input method they do nothing.
#pragma once

namespace zolt {

enum class InputMode { Hiragana, Direct };

void RequestInputMode(InputMode mode);

}  // namespace zolt
