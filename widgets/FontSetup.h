// Font substitutions registered once at start: the faces the settings name, mapped to the
// fonts installed here (IPA, URW, Liberation, DejaVu); and the one conversion between a
// settings font record and a QFont.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/font_spec.h"

namespace zolt {

void RegisterFontSubstitutions();
// The face names that have a substitute registered.
QStringList SubstitutedFaces();

// The face a font of this name ends up with: a face that is not installed stands for its
// substitute when that one is.
QString InstalledFace(const QString& face);

// The font of a settings record at its size in points (at least 1), on its installed face;
// an empty face keeps the default family.
QFont QFontOf(const FontSpec& record);
// The same at a height in pixels in place of the record's points (the designed forms).
QFont QFontOf(const FontSpec& record, int pixelSize);
// The record of a font, with the given settings colour (a QFont has none).
FontSpec FontSpecFromFont(const QFont& font, int32_t color);

}  // namespace zolt
