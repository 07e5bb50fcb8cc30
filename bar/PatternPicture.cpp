#include "bar/PatternPicture.h"

#include <string_view>

#include "platform/files.h"
#include "platform/sjis.h"

namespace zolt {

QImage LoadPictureFile(const std::string& sjisPath) {
  std::string bytes;
  if (ReadFileUpTo(sjisPath, bytes, kMaxPictureBytes) != FileRead::Whole) return {};
  const QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
  // Naming the format spares asking every image plug-in whether it reads the data; data
  // that is not what its name says is still read by its contents.
  const bool bitmapName =
      sjisPath.size() >= 4 &&
      EqualNoCase(std::string_view(sjisPath).substr(sjisPath.size() - 4), ".bmp");
  QImage picture;
  if (bitmapName && picture.loadFromData(data, "BMP")) return picture;
  picture.loadFromData(data);
  return picture;
}

}  // namespace zolt
