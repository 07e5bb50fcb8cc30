#include "bar/PatternPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <string_view>

#include "platform/files.h"
#include "platform/sjis.h"

namespace zolt {

QImage LoadPictureFile(const std::string& sjisPath) {
  std::string bytes;
  if (ReadFileUpTo(sjisPath, bytes, kMaxPictureBytes) != FileRead::Whole) return {};
  const QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
  // A bitmap is read by Qt's own reader alone: asking the image plug-ins first would load
  // every one of them (and the libraries they need) before the main window's first paint.
  // Data that is not what its name says is still read by its contents.
  const bool bitmapName =
      sjisPath.size() >= 4 &&
      EqualNoCase(std::string_view(sjisPath).substr(sjisPath.size() - 4), ".bmp");
  QImage picture;
  if (bitmapName) {
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoDetectImageFormat(false);
    if (reader.read(&picture)) return picture;
  }
  picture.loadFromData(data);
  return picture;
}

}  // namespace zolt
