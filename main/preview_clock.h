// Texts of the preview clock on the main window.
#pragma once

#include <string>

namespace zolt {

// The caption of the preview clock for a time text: its first 6 bytes, then a trailing
// blank for an italic clock font (whose slant needs no room in front), else one blank on
// each side; the whole cut to 6 bytes.
std::string PreviewClockCaption(const std::string& text, bool italic);
// The text whose width is the width of the preview clock: the first 6 bytes and "0".
std::string PreviewClockMeasureText(const std::string& text);

}  // namespace zolt
