// A program directory given by ZOLT_HOME and a working directory somewhere else, as for a
// program started from the desktop menu; both are put back afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace zolt::test {

class ProgramHomeElsewhere {
 public:
  ProgramHomeElsewhere() : oldDir_(ProgramDir()), oldCwd_(std::filesystem::current_path()) {
    if (const char* old = getenv("ZOLT_HOME")) oldHome_ = old;
    setenv("ZOLT_HOME", home_.Dir().c_str(), 1);
    SetProgramDir(FindProgramDir());
    std::filesystem::current_path(cwd_.Dir());
  }
  ~ProgramHomeElsewhere() {
    std::filesystem::current_path(oldCwd_);
    if (oldHome_) {
      setenv("ZOLT_HOME", oldHome_->c_str(), 1);
    } else {
      unsetenv("ZOLT_HOME");
    }
    SetProgramDir(oldDir_);
  }
  ProgramHomeElsewhere(const ProgramHomeElsewhere&) = delete;
  ProgramHomeElsewhere& operator=(const ProgramHomeElsewhere&) = delete;

  const TempDir& Home() const { return home_; }  // ZOLT_HOME, the program directory
  const TempDir& Cwd() const { return cwd_; }    // the working directory

 private:
  TempDir home_;
  TempDir cwd_;
  std::string oldDir_;
  std::filesystem::path oldCwd_;
  std::optional<std::string> oldHome_;
};

}  // namespace zolt::test
