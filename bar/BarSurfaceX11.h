// The bar's panel on X11: a child window on our own X connection with a server-side pixmap
// as its background.
#pragma once

#include <QWindow>
#include <memory>

#include "bar/BarPanel.h"

namespace zolt {

// Null when there is no X connection.
std::unique_ptr<BarSurface> CreateX11BarSurface(WId parent);

}  // namespace zolt
