// Files and directories. Paths are Shift-JIS bytes with "/" separators, turned into the
// file system's own names (UTF-8) only here.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zolt {

// The program directory, ending in "/": ZOLT_HOME when set; else the directory of the program
// file when writable; else $XDG_CONFIG_HOME/zolt/ (created).
const std::string& ProgramDir();
// Tests and the entry point: fixes the program directory (a "/" is added when missing).
void SetProgramDir(const std::string& dir);
// The program directory as the environment gives it now (what ProgramDir finds at first use).
std::string FindProgramDir();
// The directory of the program file itself, ending in "/", whatever ProgramDir is; files
// installed with the program (the default pattern picture) are found there. "" when the
// system cannot tell it.
const std::string& ProgramFileDir();

// The path of name in dir, matched without regard to case when a file exists; otherwise
// dir + name with the spelling given.
std::string ResolveFileName(const std::string& dir, const std::string& name);
// The path with its directory resolved the same way for the file name part.
std::string ResolvePath(const std::string& path);

// Regular files in dir whose names match mask ("*.MEM"; * and ?, without regard to case),
// sorted by name. Names only, not paths.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& mask);

// Last-write time, or nothing when the file is gone.
std::optional<std::time_t> LastWriteTime(const std::string& path);
bool DeleteFileAt(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectoryAt(const std::string& path);

// The whole file, up to maxBytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes,
                   std::size_t maxBytes = 64u * 1024 * 1024);
// Temporary file in the same directory, then rename over path; an existing file keeps its
// permissions, a new one gets newFileMode. False on any failure, the old file whole.
bool ReplaceFile(const std::string& path, const std::string& bytes, unsigned newFileMode = 0644);
// True when this user may write the existing file at path. A file without any write bit is
// read-only for everyone, the superuser too: replacing it by a rename, which needs only the
// directory, would overrule that.
bool MayWriteFile(const std::string& path);
bool AppendToFile(const std::string& path, const std::string& bytes);

// The file-system name of a Shift-JIS path (UTF-8), and back.
std::string NativePath(const std::string& sjisPath);
std::string SjisPath(const std::string& nativePath);

}  // namespace zolt
