#include "bar/pattern_path.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

// The settings' pattern name is looked for in the program directory first, then in the
// program's data directory, where the default picture comes with the program.
TEST(PatternPath, RelativeNamesFallBackToTheDataDirectory) {
  test::TempDir dir;
  const std::string home = dir / "home/";    // ProgramDir: ZOLT_HOME or the config dir
  const std::string program = dir / "bin/";  // the program's data directory
  ASSERT_TRUE(CreateDirectoryAt(home));
  ASSERT_TRUE(CreateDirectoryAt(program));
  ASSERT_TRUE(CreateDirectoryAt(program + "pics"));
  dir.Write("bin/mrbl_r8.bmp", "default");
  dir.Write("bin/pics/Stone.bmp", "stone");
  dir.Write("bin/both.bmp", "installed");
  dir.Write("home/BOTH.BMP", "own");

  struct Case {
    std::string name;
    std::string programFileDir;
    std::string expected;
  };
  const Case cases[] = {
      {"mrbl_r8.bmp", program, program + "mrbl_r8.bmp"},
      {"MRBL_R8.BMP", program, program + "mrbl_r8.bmp"},
      {"pics/stone.bmp", program, program + "pics/Stone.bmp"},
      {"both.bmp", program, home + "BOTH.BMP"},                  // the user's own copy wins
      {"none.bmp", program, home + "none.bmp"},                  // found nowhere: as before
      {"mrbl_r8.bmp", "", home + "mrbl_r8.bmp"},                 // data directory unknown
      {program + "mrbl_r8.bmp", home, program + "mrbl_r8.bmp"},  // absolute: as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PatternPath(c.name, home, c.programFileDir), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zolt
