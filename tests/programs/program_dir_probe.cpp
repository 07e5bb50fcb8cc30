// Prints the program directory (its file-system name) as a program started from its own
// directory finds it; with --program-file-dir, the directory of the program file instead.
#include <cstdio>
#include <cstring>

#include "platform/files.h"

int main(int argc, char** argv) {
  const bool fileDir = argc > 1 && std::strcmp(argv[1], "--program-file-dir") == 0;
  std::fputs(zolt::NativePath(fileDir ? zolt::ProgramFileDir() : zolt::ProgramDir()).c_str(),
             stdout);
  return 0;
}
