/*
 * Appends a memo to a fallback file through the ordinary block append, and builds the notice
 * naming that file after probing it; KeptMemoPath gives both the same path.
 */
#include "memo/kept_memo.h"

#include "memo/memo_file.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"

namespace zolt {

std::string KeptMemoPath(const std::string& memoDir) {
  return ResolveFileName(memoDir, "ZTKEPT.MEM");
}

bool KeepMemo(const std::string& memoDir, const TextLines& lines, std::string& errorText) {
  return AppendMemoBlock(KeptMemoPath(memoDir), lines, errorText);
}

std::optional<std::string> KeptMemoNotice(const std::string& memoDir) {
  const std::string path = KeptMemoPath(memoDir);
  // With a limit of 0 bytes, Partial means that at least one byte lies beyond it.
  if (ProbeFileUpTo(path, 0) != FileRead::Partial) return std::nullopt;  // missing or empty
  static const std::string format = Sjis(
      "メモファイルに書き込めなかったメモを %s に残してあります。"
      "「メモ確認」で読み、読んだ後は設定の「メモ削除」で消してください。");
  return MessageNaming(format, path);
}

}  // namespace zolt
