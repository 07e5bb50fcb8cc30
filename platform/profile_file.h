// A private-profile (INI) file: sections and keys matched without regard to case, values
// trimmed and one pair of enclosing quotes dropped, unknown lines and comments kept. Written keys
// are replaced in place or appended to their section; a new section is appended at the end of the
// file. Lines end in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolt {

class ProfileFile {
 public:
  // Reads path now (a missing or unreadable file is empty; one larger than 4 MB is read in
  // part). All texts are Shift-JIS bytes.
  explicit ProfileFile(std::string path);

  const std::string& Path() const { return path_; }

  // The trimmed value without one pair of enclosing quotes (" or '), cut to at most 255
  // bytes of whole characters, or
  // defaultValue when the key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Signed 32-bit: decimal with optional sign, or "0x" hexadecimal; not a number -> default.
  int32_t ReadInteger(const std::string& section, const std::string& key,
                      int32_t defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

  // A value with a blank at either end, or enclosed in quotes, is written in quotes.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

  // Writes a temporary file in the same directory and renames it over the old one (a new file
  // is created 0600). Throws ZoltError "%s に書き込めません" with the path on failure, and
  // for a file that was there but could not be read whole: it is never replaced.
  void Save() const;

  // Replaces the content by the given file bytes, as the constructor reads them.
  void LoadBytes(std::string_view bytes);
  // The file bytes Save writes (every line followed by CR LF).
  std::string ToBytes() const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::string path_;
  std::vector<std::string> lines_;
  bool readWhole_ = true;
};

// Integer text as the profile reads it; false when it is not a number.
bool ParseProfileInteger(const std::string& text, int32_t& value);

}  // namespace zolt
