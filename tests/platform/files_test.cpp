#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/sjis.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

void Touch(const std::string& path, const std::string& bytes = "x") {
  std::ofstream(NativePath(path), std::ios::binary) << bytes;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Files, ResolvesFixedNamesWithoutRegardToCase) {
  test::TempDir dir;
  Touch(dir / "zolt.ini");
  Touch(dir / "FollowMe.DAT");
  EXPECT_EQ(ResolveFileName(dir.Dir(), "ZOLT.INI"), dir / "zolt.ini");
  EXPECT_EQ(ResolvePath(dir / "FOLLOWME.DAT"), dir / "FollowMe.DAT");
  EXPECT_EQ(ResolveFileName(dir.Dir(), "ZOLT.DAT"), dir / "ZOLT.DAT");  // missing: as given
  std::string noSlash = dir.Dir().substr(0, dir.Dir().size() - 1);
  EXPECT_EQ(ResolveFileName(noSlash, "Zolt.Ini"), dir / "zolt.ini");
}

TEST(Files, ListsByMaskSortedRegularFilesOnly) {
  test::TempDir dir;
  for (const char* name : {"ZT960523.MEM", "zt960524.mem", "ZT96.MEMO", "A.MEM", "ZOLT.INI"})
    Touch(dir / name);
  Touch(dir / Sjis("メモ.MEM"));
  ASSERT_TRUE(CreateDirectoryAt(dir / "DIR.MEM"));
  EXPECT_EQ(ListFiles(dir.Dir(), "*.MEM"),
            (std::vector<std::string>{"A.MEM", "ZT960523.MEM", "zt960524.mem", Sjis("メモ.MEM")}));
  EXPECT_EQ(ListFiles(dir.Dir(), "ZT??????.mem"),
            (std::vector<std::string>{"ZT960523.MEM", "zt960524.mem"}));
  EXPECT_EQ(ListFiles(dir.Dir(), Sjis("?モ.MEM")), std::vector<std::string>{Sjis("メモ.MEM")});
  EXPECT_TRUE(ListFiles(dir / "missing", "*").empty());
}

TEST(Files, TimesExistenceAndDeletion) {
  test::TempDir dir;
  const std::string path = dir / Sjis("ZT在席.MEM");
  EXPECT_FALSE(LastWriteTime(path));
  EXPECT_FALSE(DeleteFileAt(path));
  Touch(path);
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(FileExists(dir.Dir()));
  EXPECT_TRUE(DirectoryExists(dir.Dir()));
  auto written = LastWriteTime(path);
  ASSERT_TRUE(written);
  EXPECT_LE(std::abs(*written - std::time(nullptr)), 5);
  EXPECT_TRUE(DeleteFileAt(path));
  EXPECT_FALSE(FileExists(path));
}

TEST(Files, ReplaceKeepsModeAndLinkAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  const std::string path = dir / "ZOLT.DAT";
  ASSERT_TRUE(ReplaceFile(path, "one", 0640));
  EXPECT_EQ(ModeOf(path), 0640u);
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  ASSERT_TRUE(ReplaceFile(path, "two"));
  EXPECT_EQ(ModeOf(path), 0604u);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "two");

  const std::string link = dir / "link.dat";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  ASSERT_TRUE(ReplaceFile(link, "three"));
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "three");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ListFiles(dir.Dir(), ".*"), std::vector<std::string>{});  // no temporary file
  EXPECT_FALSE(ReplaceFile(dir / "missing/ZOLT.DAT", "x"));
}

TEST(Files, NewFileModeHonoursUmaskAndSharedFileKeepsItsGroup) {
  test::TempDir dir;
  mode_t old = umask(027);
  bool written = ReplaceFile(dir / "new.dat", "x", 0666);
  umask(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(ModeOf(dir / "new.dat"), 0640u);

  // A group the file's owner may give it: any supplementary group, or any at all for root.
  gid_t groups[64];
  int count = getgroups(64, groups);
  gid_t other = geteuid() == 0 ? getegid() + 1 : getegid();
  for (int i = 0; i < count; ++i) {
    if (groups[i] != getegid()) other = groups[i];
  }
  if (other == getegid()) GTEST_SKIP() << "no second group";
  const std::string path = dir / "FOLLOWME.DAT";
  ASSERT_TRUE(ReplaceFile(path, "a", 0664));
  ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), other), 0);
  ASSERT_TRUE(ReplaceFile(path, "b"));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, other);
}

TEST(Files, ReadWholeFileLimitsAndRefusesWhatIsNoFile) {
  test::TempDir dir;
  Touch(dir / "big", std::string(1000, 'b'));
  std::string bytes = "old";
  ASSERT_TRUE(ReadWholeFile(dir / "big", bytes, 10));
  EXPECT_EQ(bytes, std::string(10, 'b'));
  bytes = "old";
  EXPECT_FALSE(ReadWholeFile(dir / "missing", bytes));
  EXPECT_FALSE(ReadWholeFile(dir.Dir(), bytes));
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile(dir / "fifo", bytes));  // returns instead of waiting for a writer
  EXPECT_EQ(bytes, "old");
}

TEST(Files, AppendCreatesThenAppends) {
  test::TempDir dir;
  ASSERT_TRUE(AppendToFile(dir / "a.MEM", "1\r\n"));
  ASSERT_TRUE(AppendToFile(dir / "a.MEM", "2\r\n"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir / "a.MEM", bytes));
  EXPECT_EQ(bytes, "1\r\n2\r\n");
  EXPECT_FALSE(AppendToFile(dir / "missing/a.MEM", "x"));
}

TEST(Files, NativePathsAreUtf8) {
  EXPECT_EQ(NativePath(Sjis("/tmp/メモ.MEM")), "/tmp/メモ.MEM");
  EXPECT_EQ(SjisPath("/tmp/メモ.MEM"), Sjis("/tmp/メモ.MEM"));
}

TEST(Files, ProgramDirFromEnvironment) {
  test::TempDir dir;
  const char* old = getenv("ZOLT_HOME");
  std::string saved = old ? old : "";
  std::string noSlash = dir.Dir().substr(0, dir.Dir().size() - 1);
  setenv("ZOLT_HOME", noSlash.c_str(), 1);
  EXPECT_EQ(FindProgramDir(), dir.Dir());
  unsetenv("ZOLT_HOME");
  // The test program's own directory is writable.
  EXPECT_EQ(FindProgramDir(), std::string(ZOLT_BUILD_DIR) + "/");
  if (old) setenv("ZOLT_HOME", saved.c_str(), 1);

  SetProgramDir("/some/where");
  EXPECT_EQ(ProgramDir(), "/some/where/");
}

}  // namespace
}  // namespace zolt

namespace zolt {
namespace {

// What a shell command prints.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(Files, ProgramDirFallsBackToConfigDirWhenProgramDirIsReadOnly) {
  test::TempDir dir;
  const std::string bin = dir / "bin";
  ASSERT_TRUE(CreateDirectoryAt(bin));
  const std::string probe = bin + "/program_dir_probe";
  std::string program;
  ASSERT_TRUE(ReadWholeFile(std::string(ZOLT_BUILD_DIR) + "/program_dir_probe", program));
  ASSERT_TRUE(ReplaceFile(probe, program, 0755));
  ASSERT_EQ(chmod(probe.c_str(), 0755), 0);
  ASSERT_EQ(chmod(bin.c_str(), 0555), 0);
  ASSERT_EQ(chmod(dir.Dir().c_str(), 0777), 0);  // the config home below it must be creatable
  // The super-user may write anywhere: the probe then runs as nobody.
  std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";

  std::string command = asUser + "env -u ZOLT_HOME XDG_CONFIG_HOME=" + dir.Dir() + "cfg " + probe;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char output[4096] = {};
  std::size_t n = fread(output, 1, sizeof output - 1, pipe);
  int status = pclose(pipe);
  // The program file's own directory stays where the program is (the default pattern
  // picture is installed there), with the config dir and with ZOLT_HOME alike.
  std::string fileDirs;
  for (const std::string& env :
       {"XDG_CONFIG_HOME=" + dir.Dir() + "cfg", std::string("ZOLT_HOME=/tmp")}) {
    fileDirs += Output(asUser + "env " + env + " " + probe + " --program-file-dir") + "|";
  }
  chmod(bin.c_str(), 0755);
  ASSERT_EQ(status, 0) << command;
  EXPECT_EQ(std::string(output, n), dir.Dir() + "cfg/zolt/");
  EXPECT_TRUE(DirectoryExists(dir.Dir() + "cfg/zolt"));
  EXPECT_EQ(fileDirs, bin + "/|" + bin + "/|");
}

}  // namespace
}  // namespace zolt

namespace zolt {
namespace {

// An installed program (share/zolt beside its bin directory) keeps its files in the config
// directory even where it could write beside itself, and finds what comes with it in
// share/zolt; in the build tree both are the program's own directory.
TEST(Files, InstalledProgramUsesTheConfigDirAndItsShareDirectory) {
  test::TempDir dir;
  ASSERT_TRUE(CreateDirectoryAt(dir / "usr"));
  ASSERT_TRUE(CreateDirectoryAt(dir / "usr/bin"));
  ASSERT_TRUE(CreateDirectoryAt(dir / "usr/share"));
  ASSERT_TRUE(CreateDirectoryAt(dir / "usr/share/zolt"));
  std::string program;
  ASSERT_TRUE(ReadWholeFile(std::string(ZOLT_BUILD_DIR) + "/program_dir_probe", program));
  const std::string probe = dir / "usr/bin/program_dir_probe";
  ASSERT_TRUE(ReplaceFile(probe, program, 0755));
  ASSERT_EQ(chmod(probe.c_str(), 0755), 0);

  const std::string env = "env -u ZOLT_HOME XDG_CONFIG_HOME=" + dir.Dir() + "cfg ";
  EXPECT_EQ(Output(env + probe), dir.Dir() + "cfg/zolt/");
  EXPECT_EQ(Output(env + probe + " --data-dir"), dir.Dir() + "usr/share/zolt/");
  EXPECT_EQ(Output(env + probe + " --program-file-dir"), dir.Dir() + "usr/bin/");
  const std::string built = std::string(ZOLT_BUILD_DIR) + "/program_dir_probe";
  EXPECT_EQ(Output(env + built), std::string(ZOLT_BUILD_DIR) + "/");
  EXPECT_EQ(Output(env + built + " --data-dir"), std::string(ZOLT_BUILD_DIR) + "/");
}

}  // namespace
}  // namespace zolt
