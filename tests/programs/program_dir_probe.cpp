// Prints the program directory as a program started from its own directory finds it.
#include <cstdio>

#include "platform/files.h"

int main() {
  std::fputs(zolt::ProgramDir().c_str(), stdout);
  return 0;
}
