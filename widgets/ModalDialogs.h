// Rules for the program's dialogs on the desktop: each one is transient for the window that
// opened it, reopens where it first opened, and comes back to the front, restored, when the
// user clicks or activates a window that it blocks (a minimised modal dialog would otherwise
// leave a program that ignores every click, with no task bar to find the dialog in).
#pragma once

class QWidget;

namespace zolt {

// Once, at start; fallbackOpener owns a dialog opened while no window of ours is active.
void InstallModalDialogRules(QWidget& fallbackOpener);

}  // namespace zolt
