// Prints the program directory (its file-system name) as a program started from its own
// directory finds it; with --program-file-dir, the directory of the program file instead;
// with --data-dir, the directory of the files that come with the program.
#include <cstdio>
#include <cstring>

#include "platform/files.h"

int main(int argc, char** argv) {
  const char* option = argc > 1 ? argv[1] : "";
  const std::string& dir = std::strcmp(option, "--program-file-dir") == 0 ? zolt::ProgramFileDir()
                           : std::strcmp(option, "--data-dir") == 0       ? zolt::ProgramDataDir()
                                                                          : zolt::ProgramDir();
  std::fputs(zolt::NativePath(dir).c_str(), stdout);
  return 0;
}
