#include "bar/PatternPaint.h"

#include <QImage>
#include <QImageReader>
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
  // A bitmap is read by Qt's own reader alone: asking the image plug-ins first would load
  // every one of them (and the libraries they need) before the main window's first paint. A
  // file whose contents are not what its name says is still read by its contents.
  if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
    QImageReader reader(path, "BMP");
    reader.setAutoDetectImageFormat(false);
    picture = reader.read();
  }
  if (picture.isNull() && !picture.load(path)) return false;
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
