// Reading a pattern picture: the file is checked to be a regular file and read without
// blocking, so a FIFO or a device named by the settings never hangs the program.
#pragma once

#include <QImage>
#include <string>

namespace zolt {

// The most a picture file is read to; a larger file is no picture the bar can use.
constexpr std::size_t kMaxPictureBytes = 64u * 1024 * 1024;

// The picture of the file at sjisPath (Shift-JIS path as it is, already resolved); a null
// image when the file is missing, no regular file, too large or no picture. The kind follows
// the file's contents; a name ending in ".bmp" is tried as a bitmap first.
QImage LoadPictureFile(const std::string& sjisPath);

}  // namespace zolt
