/*
 * Names a day's memo file after the regional short date and appends blocks of lines to it, undoing
 * a failed append as far as the file allows. MemoFilePath builds on MemoFileName, and that on
 * MemoDateText, so one rule decides the date part. AppendMemoBlock takes a finished path, and
 * nothing is kept between calls.
 */
#include "memo/memo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

bool IsSixDigits(const std::string& text) {
  if (text.size() != 6) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The second modulo brings a negative value into range: -1 gives "99", as 2024 gives "24".
std::string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", ((value % 100) + 100) % 100);
  return buffer;
}

// The size of an existing file, or -1 when there is none.
off_t FileSize(const std::string& path) {
  struct stat info {};
  if (stat(NativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

}  // namespace

std::string MemoDateText(const LocalDateTime& date, const RegionalSettings& r) {
  std::string d = ShortDateText(date, r);
  // The 6th character goes first so that the 3rd keeps its place: "24/05/17" becomes "24/0517",
  // then "240517". With "2024/05/17" the result is "204/5/17", which fails the digit test, and the
  // fields are used.
  if (d.size() >= 6) d.erase(5, 1);
  if (d.size() >= 3) d.erase(2, 1);
  if (IsSixDigits(d)) return d;
  return TwoDigits(date.year) + TwoDigits(date.month) + TwoDigits(date.day);
}

std::string MemoFileName(const LocalDateTime& date, const RegionalSettings& r) {
  return "ZT" + MemoDateText(date, r) + ".MEM";
}

std::string MemoFilePath(const std::string& memoDir, const LocalDateTime& date,
                         const RegionalSettings& r) {
  return ResolveFileName(memoDir, MemoFileName(date, r));
}

bool AppendMemoBlock(const std::string& path, const TextLines& lines, std::string& errorText) {
  TextLines cut;
  cut.reserve(lines.size());
  for (const std::string& line : lines) cut.push_back(CutWholeChars(line, kMaxLineBytes));

  const off_t sizeBefore = FileSize(path);
  // Cleared so that an older error is not reported as this one's cause.
  errno = 0;
  if (AppendTextFile(path, cut)) return true;
  // Saved at once, as the calls that undo the append can change errno.
  const int error = errno != 0 ? errno : EIO;

  // A half block would be written again whole by the next try: cut the file back.
  if (sizeBefore >= 0) {
    if (truncate(NativePath(path).c_str(), sizeBefore) != 0) {
      // Nothing more to do: the error below is reported all the same.
    }
  } else if (FileSize(path) >= 0) {
    DeleteFileAt(path);
  }
  static const std::string head = Sjis("メモファイル ");
  static const std::string tail = Sjis(" に書き込めません");
  errorText = WithFileErrorCause(head + path + tail, path, error);
  return false;
}

bool PasswordMatches(const std::string& entered, const std::string& password) {
  return entered == password;
}

}  // namespace zolt
