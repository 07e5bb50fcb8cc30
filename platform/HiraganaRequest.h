// Asking the desktop's input method for hiragana input, as a memo or a phrase box wants when
// it takes the focus. Neither ibus nor fcitx5 honours a Qt input-method hint for a kana mode,
// so each is asked through its own bus interface:
//   - ibus: the focused input context's PropertyActivate("InputMode.Hiragana") on the ibus
//     bus, the property ibus-mozc offers for its hiragana mode;
//   - fcitx5: Controller1.Activate() on the session bus, which turns the input method of the
//     focused field on (fcitx5-mozc starts in hiragana).
// The calls do not wait for an answer; without either input method they do nothing.
#pragma once

namespace zolt {

void RequestHiragana();

}  // namespace zolt
