// Pattern pictures: a bitmap file stretched over a box without smoothing, or tiled from the
// top left and cut at the edges.
#pragma once

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string>

namespace zolt {

// Fills box with the picture of patternFile (Shift-JIS path; a relative one is looked for
// in programDir, then where the default picture comes with the program, see PatternPath): drawMode
// 0 stretches it, any other value tiles it. A missing or unreadable file draws nothing and says
// nothing. Returns whether it drew.
bool PaintPattern(QPainter& painter, const QRect& box, const std::string& patternFile,
                  int16_t drawMode, const std::string& programDir);

}  // namespace zolt
