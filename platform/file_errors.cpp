/*
 * Maps an errno value to a Shift-JIS sentence naming the cause, and sets that sentence under a
 * caller's first line.
 */
#include "platform/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/sjis.h"

namespace zolt {

std::string FileErrorCause(const std::string& path, int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return Sjis("ディスクに空きがありません。");
    case EROFS:
      return Sjis("ファイルシステムが読み取り専用です。");
    case EACCES:
    case EPERM:
      return Sjis("書き込む権限がありません。");
    case ENOENT:
    case ENOTDIR: {
      struct stat st;
      // lstat looks at the link itself, so a link with a missing target still counts as one; stat
      // would fail there.
      const bool link = lstat(NativePath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
      return Sjis(link ? "リンク先がありません。" : "フォルダがありません。");
    }
    case ELOOP:
      return Sjis("リンクが循環しています。");
    case EISDIR:
      return Sjis("同じ名前のフォルダがあります。");
    // ReplaceFile and AppendToFile set EINVAL themselves for a FIFO or device.
    case EINVAL:
      return Sjis("通常のファイルではありません。");
    case EFBIG:
      return Sjis("ファイルが大きすぎます。");
    case EIO:
      return Sjis("ディスクの読み書きに失敗しました。");
    default:
      // The digits are ASCII, the same bytes in Shift-JIS.
      return Sjis("システムのエラー ") + std::to_string(error) + Sjis(" です。");
  }
}

std::string WithFileErrorCause(const std::string& firstLine, const std::string& path, int error) {
  // firstLine is joined unconverted, so it must already be Shift-JIS.
  return firstLine + "\n" + FileErrorCause(path, error);
}

}  // namespace zolt
