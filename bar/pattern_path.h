// Where the picture of a pattern file name from the settings is.
#pragma once

#include <string>

namespace zolt {

// The path of patternFile (Shift-JIS): an absolute name as it is; a relative one in
// programDir, or, when it is not there, in dataDir, where the default picture comes with the
// program (ProgramDataDir; programDir differs from it when ZOLT_HOME is set, the program's
// directory is not writable or the program is installed). Names are matched without regard
// to case; a file found nowhere gives its path in programDir.
std::string PatternPath(const std::string& patternFile, const std::string& programDir,
                        const std::string& dataDir);

}  // namespace zolt
