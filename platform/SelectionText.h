// The text of the X clipboard or primary selection, read on the program's own X connection
// with a deadline. Qt 6.4's own read ends the program (a freed mime object) when the owner
// serves one request and goes away, as `xclip -loops 1` does when an input method's
// clipboard watcher (fcitx5) takes that one answer; an owner that is gone, refuses or does
// not answer gives nothing here.
#pragma once

#include <QString>
#include <optional>

namespace zolt {

enum class Selection { Clipboard, Primary };

// The owner's UTF-8 text (or Latin-1 text when it offers no UTF-8), or nothing when the
// selection has no owner, does not hold text or does not answer within the deadline. Nothing
// without an X server.
std::optional<QString> ReadSelectionText(Selection selection, int deadlineMs = 1000);

}  // namespace zolt
