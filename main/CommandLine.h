// The command line: --help, --help-all and --version, and Qt's own options (-platform,
// -display, -style...), which the application object takes. Nothing on it changes what the
// program does.
#pragma once

namespace zolt {

// Before any display is opened: --help, --help-all or --version prints its text and ends the
// program (status 0), as does a wrong option given with them (status 1); else returns.
void AnswerInfoOptions(int argc, char** argv);
// After the application object has taken Qt's own options: names the application ("zolt",
// its version); an option or argument left over is printed as an error and ends the program
// (status 1).
void RejectUnknownArguments();

}  // namespace zolt
