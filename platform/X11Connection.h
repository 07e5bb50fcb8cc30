// One X connection of the program's own, for the desktop queries that Qt does not offer
// (screen saver, active window). Opened on first use from $DISPLAY; null without an X server.
#pragma once

typedef struct _XDisplay Display;

namespace zolt {

Display* SharedXDisplay();

}  // namespace zolt
