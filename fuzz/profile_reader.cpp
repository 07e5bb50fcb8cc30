// The private-profile reader and writer on arbitrary file bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile_file.h"
#include "platform/sjis.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// What is written is read back as it was up to its first line end (blanks at its ends kept by
// quoting), cut to 255 bytes at a whole character.
std::string ExpectedValue(std::string value) {
  value = value.substr(0, value.find_first_of("\r\n"));
  return zolt::CutWholeChars(value, 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  zolt::ProfileFile file("");
  file.LoadBytes(bytes);

  // Written back unchanged, the file reads as the same lines.
  zolt::ProfileFile again("");
  again.LoadBytes(file.ToBytes());
  Check(again.Lines() == file.Lines());

  // Keys named by the input itself: any answer, never a crash, never more than 255 bytes.
  std::size_t half = size / 2;
  std::string section = bytes.substr(0, std::min<std::size_t>(half, 12));
  std::string key = bytes.substr(half, 12);
  Check(file.ReadString(section, key, "").size() <= 255);
  file.ReadInteger(section, key, 0);

  int32_t number;
  if (zolt::ParseProfileInteger(bytes, number)) {
    int32_t back;
    Check(zolt::ParseProfileInteger(std::to_string(number), back) && back == number);
  }

  // A value written is read back unchanged, on one line, cut to 255 bytes; a save keeps it.
  std::string value = bytes.substr(half);
  file.WriteString("Fuzz", "Key", value);
  file.WriteInteger("fuzz", "Number", int32_t(size));
  Check(file.ReadString("FUZZ", "key", "?") == ExpectedValue(value));
  zolt::ProfileFile saved("");
  saved.LoadBytes(file.ToBytes());
  Check(saved.ReadString("Fuzz", "Key", "?") == ExpectedValue(value));
  Check(saved.ReadInteger("Fuzz", "Number", -1) == int32_t(size));
  return 0;
}
