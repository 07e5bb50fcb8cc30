// Files and directories. Paths are Shift-JIS bytes with "/" separators, turned into the
// file system's own names (UTF-8) only here, without loss either way.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zolt {

// The program directory, ending in "/": ZOLT_HOME when set; else the directory of the program
// file when writable and the program is not installed (a build tree); else
// $XDG_CONFIG_HOME/zolt/ (created).
const std::string& ProgramDir();
// Tests and the entry point: fixes the program directory (a "/" is added when missing).
void SetProgramDir(const std::string& dir);
// The program directory as the environment gives it now (what ProgramDir finds at first use).
std::string FindProgramDir();
// The directory of the program file itself, ending in "/", whatever ProgramDir is. "" when the
// system cannot tell it.
const std::string& ProgramFileDir();
// Where the files that come with the program are (the default pattern picture, help/), ending
// in "/": the prefix's share/zolt/ beside an installed program (found relative to the program
// file, so any prefix works), else the program file's directory, where the build puts them.
// "" when the system cannot tell where the program is.
const std::string& ProgramDataDir();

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

// The most a text file is read to unless its reader says otherwise (ZOLT.DAT); the presence
// file has a limit of its own, and the memo viewer shows the end of a memo file.
constexpr std::size_t kMaxTextFileBytes = 64u * 1024 * 1024;

// The whole file, up to maxBytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes,
                   std::size_t maxBytes = kMaxTextFileBytes);

// How a read went. A file that was not read whole (Failed, Partial) must never be replaced
// by what was made of it.
enum class FileRead {
  Whole,
  Missing,  // no such file: nothing to lose
  Failed,   // there, but not readable (no permission, not a regular file, a read error)
  Partial,  // larger than maxBytes: bytes holds its first maxBytes
};
FileRead ReadFileUpTo(const std::string& path, std::string& bytes, std::size_t maxBytes);
// The last maxBytes of a file (the whole file when it is not larger), opened as ReadFileUpTo
// opens it; fileSize is the size of the whole file. Partial when bytes is not the whole file.
FileRead ReadFileTail(const std::string& path, std::string& bytes, std::size_t maxBytes,
                      uint64_t& fileSize);
// The same judgement without reading the content: from opening the file and its size.
FileRead ProbeFileUpTo(const std::string& path, std::size_t maxBytes);

// Temporary file in the same directory, then rename over path; an existing file keeps its
// permissions, a new one gets newFileMode. A file the user may not write (no write
// permission, or read-only for everyone, as for root) is refused although the directory
// would allow the rename. Temporary files of earlier saves that were killed midway are
// removed. False on any failure, the old file whole, errno telling the cause. With workFile (a
// file-system name of an existing file in the same directory) that file is written and renamed
// instead of a new temporary one.
bool ReplaceFile(const std::string& path, const std::string& bytes, unsigned newFileMode = 0644,
                 const std::string& workFile = {});
// Has the file system fetch an open file's size and times from the server rather than keep
// those it cached: gvfs's FUSE path keeps them about a second, so a file another PC replaced
// meanwhile would be read cut at its old size, at a line end as often as not.
void RefreshCachedAttributes(int fd);
// rename(2) and unlink(2) of file-system names that wait a moment for a file another client
// of an SMB share has open: such a share refuses to remove it (EBUSY) or to rename onto it
// (EEXIST, EBUSY) until that client closes it, mostly milliseconds later. Other failures are
// told at once; after about two seconds the refusal is told, errno set.
bool RenameWhenFree(const std::string& from, const std::string& to);
bool UnlinkWhenFree(const std::string& path);
// Removes path, a file this process holds open as fd, and closes fd; true when removed.
// Removed before the close where the file system lets it: sshfs keeps a file removed while
// open under a hidden name and removes that at the last close, whereas a removal that meets a
// close still on its way (FUSE sends closes later; a reader's in another thread) can leave
// the hidden file on the server for good. Where the removal of an open file is refused, the
// file is closed first and the removal waited for as UnlinkWhenFree does.
bool RemoveAndClose(const std::string& path, int fd);
// Appends to a regular file, creating it when missing; anything else in its place (a FIFO, a
// device) is refused at once. False on any failure.
bool AppendToFile(const std::string& path, const std::string& bytes);

// The file-system name of a Shift-JIS path (UTF-8), and back. The round trip keeps every
// byte of a name, also of one with characters CP932 lacks (carried in the Shift-JIS form as
// characters of the user-defined area 0xF080..0xF1BF).
std::string NativePath(const std::string& sjisPath);
std::string SjisPath(const std::string& nativePath);

}  // namespace zolt
