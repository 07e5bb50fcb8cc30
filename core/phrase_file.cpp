#include "core/phrase_file.h"

#include <cerrno>

#include "platform/errors.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"

namespace zolt {

namespace {

const std::string kHeaderMarker = "[Header]";
const std::string kOrbekMarker = "[Orbek]";
const std::string kFooterMarker = "[Footer]";
const std::string kSaverMarker = "[Saver]";

// Appends lines[i..] up to (not including) the first line equal to marker; returns the index
// just past that marker (or past the end).
std::size_t TakeUntil(const TextLines& lines, std::size_t i, const std::string* marker,
                      std::vector<std::string>& into) {
  while (i < lines.size() && (marker == nullptr || lines[i] != *marker)) into.push_back(lines[i++]);
  return i + 1;
}

std::string WriteFailedMessage(const std::string& path) {
  static const std::string format = Sjis("%s に書き込めません");
  return MessageNaming(format, path);
}

std::string CreateFailedMessage(const std::string& path, int error) {
  static const std::string format = Sjis("%s を作成できません");
  return WithFileErrorCause(MessageNaming(format, path), path, error);
}

}  // namespace

const TextLines& DefaultPhraseLines() {
  static const TextLines lines = {kHeaderMarker,   Sjis("私は"),
                                  kOrbekMarker,    Sjis("日付表示"),
                                  Sjis("食堂"),    Sjis("$ただいま瞑想中"),
                                  kFooterMarker,   Sjis("にいます"),
                                  kSaverMarker,    Sjis("ただいま席をはずしています"),
                                  Sjis("日付表示")};
  return lines;
}

std::string PhraseFilePath(const std::string& programDir) {
  return ResolveFileName(programDir, "ZOLT.DAT");
}

TextLines LoadPhraseLines(const std::string& programDir, std::string* createError) {
  const std::string path = PhraseFilePath(programDir);
  std::string bytes;
  const FileRead read = ReadFileUpTo(path, bytes, kMaxTextFileBytes);
  if (read == FileRead::Whole || read == FileRead::Partial) return SplitTextLines(bytes);
  // A start without a phrase file (or in a directory that cannot be written) goes on with the
  // defaults in memory; a file that is there but cannot be read is left as it is.
  if (read == FileRead::Missing && !WriteTextFile(path, DefaultPhraseLines()) && createError) {
    *createError = CreateFailedMessage(path, errno);
  }
  return DefaultPhraseLines();
}

PhraseLists SplitPhraseLines(const TextLines& lines) {
  PhraseLists lists;
  std::size_t i = 1;
  i = TakeUntil(lines, i, &kOrbekMarker, lists.Header);
  i = TakeUntil(lines, i, &kFooterMarker, lists.Orbek);
  i = TakeUntil(lines, i, &kSaverMarker, lists.Footer);
  TakeUntil(lines, i, nullptr, lists.Saver);
  return lists;
}

TextLines JoinPhraseLines(const PhraseLists& lists) {
  TextLines lines;
  lines.reserve(4 + lists.Header.size() + lists.Orbek.size() + lists.Footer.size() +
                lists.Saver.size());
  const auto add = [&lines](const std::string& marker, const std::vector<std::string>& items) {
    lines.push_back(marker);
    lines.insert(lines.end(), items.begin(), items.end());
  };
  add(kHeaderMarker, lists.Header);
  add(kOrbekMarker, lists.Orbek);
  add(kFooterMarker, lists.Footer);
  add(kSaverMarker, lists.Saver);
  return lines;
}

void WritePhraseLines(const std::string& programDir, const TextLines& lines) {
  const std::string path = PhraseFilePath(programDir);
  // A file that cannot be read whole was not what the lists were made from: it is kept.
  const FileRead before = ProbeFileUpTo(path, kMaxTextFileBytes);
  if (before == FileRead::Failed || before == FileRead::Partial) {
    throw ZoltError(WriteFailedMessage(path));
  }
  if (!WriteTextFile(path, lines)) {
    throw ZoltError(WithFileErrorCause(WriteFailedMessage(path), path, errno));
  }
}

}  // namespace zolt
