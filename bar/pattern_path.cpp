/*
 * Looks a relative picture name up on disk afresh at each call, so the answer can change as files
 * come and go.
 */
#include "bar/pattern_path.h"

#include "platform/files.h"

namespace zolt {
namespace {

std::string PathIn(const std::string& dir, const std::string& relativeName) {
  if (relativeName.find('/') == std::string::npos) return ResolveFileName(dir, relativeName);
  // Nothing is put between the two parts, so dir must end in "/".
  return ResolvePath(dir + relativeName);
}

}  // namespace

std::string PatternPath(const std::string& patternFile, const std::string& programDir,
                        const std::string& dataDir) {
  if (!patternFile.empty() && patternFile[0] == '/') return ResolvePath(patternFile);
  const std::string inProgramDir = PathIn(programDir, patternFile);
  // Without a second, different directory there is nothing left to try.
  if (FileExists(inProgramDir) || dataDir.empty() || dataDir == programDir) {
    return inProgramDir;
  }
  const std::string shipped = PathIn(dataDir, patternFile);
  return FileExists(shipped) ? shipped : inProgramDir;
}

}  // namespace zolt
