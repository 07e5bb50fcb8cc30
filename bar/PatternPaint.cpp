#include "bar/PatternPaint.h"

#include <QImage>
#include <QPixmap>

#include "bar/PatternPicture.h"
#include "bar/pattern_path.h"
#include "platform/files.h"

namespace zolt {

bool PaintPattern(QPainter& painter, const QRect& box, const std::string& patternFile,
                  int16_t drawMode, const std::string& programDir) {
  if (patternFile.empty() || box.isEmpty()) return false;
  const QImage picture = LoadPictureFile(PatternPath(patternFile, programDir, ProgramDataDir()));
  if (picture.isNull()) return false;
  painter.save();
  painter.setClipRect(box, Qt::IntersectClip);
  if (drawMode == 0) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(box, picture);
  } else {
    painter.drawTiledPixmap(box, QPixmap::fromImage(picture));
  }
  painter.restore();
  return true;
}

}  // namespace zolt
