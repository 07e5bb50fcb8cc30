#include "bar/PatternPaint.h"

#include <QImage>
#include <QPixmap>

#include "bar/pattern_path.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace zolt {

bool PaintPattern(QPainter& painter, const QRect& box, const std::string& patternFile,
                  int16_t drawMode, const std::string& programDir) {
  if (patternFile.empty() || box.isEmpty()) return false;
  const QString path =
      QString::fromStdString(NativePath(PatternPath(patternFile, programDir, ProgramDataDir())));
  QImage picture;
  // Naming the format spares asking every image plug-in whether it reads the file; a file
  // whose contents are not what its name says is still read by its contents.
  const char* format = path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? "BMP" : nullptr;
  if (!picture.load(path, format) && (format == nullptr || !picture.load(path))) return false;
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
