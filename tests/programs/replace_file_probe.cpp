// Saves one file as the program saves ZOLT.INI, for a trace of the calls a save makes:
//   replace_file_probe PATH TEXT
// Exit 0 when the save went through.
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  return zolt::ReplaceFile(argv[1], argv[2], 0600) ? 0 : 1;
}
