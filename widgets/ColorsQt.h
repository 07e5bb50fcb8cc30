// Settings colours as QColor: packed RGB directly, system colours through the palette.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace zolt {

// The palette group and role that stands for a classic system-colour index.
QPalette::ColorRole PaletteRoleOfSystemColor(int index);
QColor ColorFromSetting(int32_t value);
// The colour of a classic system-colour index (kColorBtnFace...) on this desktop.
QColor ColorOfSystemIndex(int index);
int32_t SettingFromColor(const QColor& color);

}  // namespace zolt
