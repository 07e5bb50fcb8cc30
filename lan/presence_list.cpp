/*
 * Works out where the presence file lies and reads it, either on the caller's thread or with a
 * time limit. The path functions build on one another: a field's text becomes a file path, which
 * is resolved and then stripped to its directory. No state is kept between calls.
 */
#include "lan/presence_list.h"

#include "core/follow_me.h"
#include "core/share_worker.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace zolt {

std::string DirectoryPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FollowMeFileIn(std::string_view dir) {
  std::string file(dir);
  // A directory typed without its closing "/" would otherwise run into the file name.
  if (!file.empty() && file.back() != '/') file += '/';
  file += kFollowMeFileName;
  return CutBytes(file, kMaxLineBytes);
}

std::string PresenceDirectoryOf(std::string_view fieldText) {
  return DirectoryPart(PresenceFilePath(FollowMeFileIn(fieldText)));
}

DirectoryLook LookAtDirectory(const std::string& dir, const std::string& home) {
  DirectoryLook look;
  look.exists = DirectoryExists(dir);
  if (look.exists) {
    look.nearest = dir;
    return look;
  }
  std::string parent = dir;
  // Each round drops the last character and cuts back to the slash before it, so the path shrinks
  // until the loop ends: "/a/b/c/" gives "/a/b/", then "/a/".
  while (!parent.empty() && parent != "/") {
    parent = DirectoryPart(std::string_view(parent).substr(0, parent.size() - 1));
    if (parent != "/" && DirectoryExists(parent)) {
      look.nearest = parent;
      return look;
    }
  }
  look.nearest = home.empty() || home.back() == '/' ? home : home + '/';
  return look;
}

TextLines HandlesOf(const TextLines& lines) {
  TextLines handles;
  for (const std::string& line : lines) {
    const std::size_t colon = line.find(':');
    // Lines without a colon are left out, so positions in the result need not match line numbers.
    if (colon != std::string::npos) handles.push_back(line.substr(0, colon));
  }
  return handles;
}

std::optional<TextLines> ReadPresenceLinesNow(const std::string& path) {
  TextLines lines;
  if (!ReadPresenceFile(path, lines)) return std::nullopt;
  return lines;
}

std::optional<TextLines> ReadPresenceLines(const std::string& path, int waitMs) {
  // The outer optional is empty on a timeout, the inner one on a failed read; callers get nothing
  // in both cases.
  std::optional<std::optional<TextLines>> read =
      RunWithin<std::optional<TextLines>>([path] { return ReadPresenceLinesNow(path); }, waitMs);
  if (!read) return std::nullopt;
  return *read;
}

}  // namespace zolt
