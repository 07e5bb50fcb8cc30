#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sjis.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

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
  // What is not a regular file is not replaced by one.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  errno = 0;
  EXPECT_FALSE(ReplaceFile(dir / "fifo", "x"));
  EXPECT_EQ(errno, EINVAL);
  ASSERT_EQ(lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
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

// Whether a read got the whole file: what may be replaced and what must be kept.
TEST(Files, ReadFileUpToTellsWholeMissingFailedAndPartial) {
  test::TempDir dir;
  Touch(dir / "ten", std::string(10, 't'));
  const struct {
    std::string path;
    std::size_t maxBytes;
    FileRead expected;
  } cases[] = {
      {dir / "ten", 10, FileRead::Whole},           {dir / "ten", 11, FileRead::Whole},
      {dir / "ten", 9, FileRead::Partial},          {dir / "missing", 10, FileRead::Missing},
      {dir / "no/such/dir", 10, FileRead::Missing}, {dir.Dir(), 10, FileRead::Failed},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(ReadFileUpTo(c.path, bytes, c.maxBytes), c.expected) << c.path << " " << c.maxBytes;
    EXPECT_EQ(ProbeFileUpTo(c.path, c.maxBytes), c.expected) << c.path << " " << c.maxBytes;
  }
  std::string bytes;
  ReadFileUpTo(dir / "ten", bytes, 9);
  EXPECT_EQ(bytes, std::string(9, 't'));
}

// The rename needs only the directory; a read-only file is refused all the same (0444: for
// root too), and one its user may not write (as an ordinary user).
// A link whose target cannot be reached (its directory not mounted, a loop) is refused as a
// read-only file is, and stays a link; one to a file not made yet is written through.
TEST(Files, ReplaceThroughALinkNeverReplacesTheLink) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string target;
    bool written;
  };
  const Case cases[] = {
      {"unmounted.ini", dir / "not-mounted/ZOLT.INI", false},
      {"loop.ini", "loop.ini", false},
      {"chain.ini", "unmounted.ini", false},
      {"new.ini", dir / "made-later.ini", true},
      {"relative.ini", "made-later-too.ini", true},
  };
  for (const Case& c : cases) ASSERT_EQ(symlink(c.target.c_str(), (dir / c.name).c_str()), 0);
  for (const Case& c : cases) {
    const std::string link = dir / c.name;
    EXPECT_EQ(ReplaceFile(link, "new"), c.written) << c.name;
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0) << c.name;
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.name;
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(link, bytes) && bytes == "new", c.written) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "not-mounted"));
}

// The new content is on the disk before the rename makes it the file: a crash right after
// the rename leaves the new file whole, never an empty one; and the directory is synced after
// the rename, so the new name itself survives a crash. Seen in a trace of a real save.
TEST(Files, ReplaceSyncsTheTemporaryFileBeforeTheRenameAndTheDirectoryAfter) {
  test::TempDir dir;
  Touch(dir / "ZOLT.INI", "old");
  const std::string trace = dir / "trace.txt";
  // LeakSanitizer cannot run under ptrace: a sanitizer build of the probe leaves it off.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '" + trace +
                              "' -e trace=openat,open,fsync,fdatasync,rename,renameat,renameat2 '" +
                              ZOLT_BUILD_DIR "/replace_file_probe' '" + (dir / "ZOLT.INI") +
                              "' new 2>/dev/null";
  const int result = std::system(command.c_str());
  const int status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  std::ifstream in(trace);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  if (status != 0 && calls.empty()) GTEST_SKIP() << "strace cannot trace here (ptrace refused)";
  ASSERT_EQ(status, 0);
  // The temporary file's descriptor, its fsync, and the rename over ZOLT.INI, in that order.
  std::string fd;
  std::size_t opened = calls.size(), synced = calls.size(), renamed = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    if (call.find(".ZOLT.INI.zolt-save-") != std::string::npos &&
        call.find("open") != std::string::npos && call.find("= ") != std::string::npos &&
        opened == calls.size()) {
      fd = call.substr(call.rfind("= ") + 2);
      opened = i;
    } else if (!fd.empty() && call.find("fsync(" + fd + ")") != std::string::npos &&
               synced == calls.size()) {
      synced = i;
    } else if (call.find("rename") != std::string::npos &&
               call.find("zolt-save-") != std::string::npos) {
      renamed = i;
    }
  }
  // The directory's descriptor, opened and synced after the rename.
  std::string dirFd;
  bool dirSynced = false;
  for (std::size_t i = renamed; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    if (dirFd.empty() && call.find("O_DIRECTORY") != std::string::npos &&
        call.find("= ") != std::string::npos) {
      dirFd = call.substr(call.rfind("= ") + 2);
    } else if (!dirFd.empty() && call.find("fsync(" + dirFd + ")") != std::string::npos) {
      dirSynced = true;
    }
  }
  std::string all;
  for (const std::string& call : calls) all += call + "\n";
  ASSERT_LT(opened, calls.size()) << all;
  EXPECT_LT(synced, renamed) << all;
  EXPECT_LT(renamed, calls.size()) << all;
  EXPECT_TRUE(dirSynced) << all;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir / "ZOLT.INI", bytes));
  EXPECT_EQ(bytes, "new");
}

TEST(Files, ReplaceRefusesAReadOnlyFile) {
  test::TempDir dir;
  const std::string path = dir / "ZOLT.INI";
  Touch(path, "kept");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(ReplaceFile(path, "new"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_EQ(ModeOf(path), 0444u);

  EXPECT_EQ(test::InChildAsOrdinaryUser([] {
              char pattern[] = "/tmp/zolt-test-XXXXXX";
              if (!mkdtemp(pattern)) return 1;
              const std::string file = std::string(pattern) + "/ZOLT.INI";
              Touch(file, "kept");
              // Writable by the group only: the owner may not write it.
              const bool refused = chmod(file.c_str(), 0464) == 0 && !ReplaceFile(file, "new");
              std::string kept;
              const bool unchanged = ReadWholeFile(file, kept) && kept == "kept";
              unlink(file.c_str());
              rmdir(pattern);
              return refused && unchanged ? 0 : 2;
            }),
            0);
}

// Temporary files of saves killed midway are ours by name and owner; the next save removes
// those old enough that no save can still be writing them.
TEST(Files, ReplaceRemovesStaleTemporaryFilesOfEarlierSaves) {
  test::TempDir dir;
  const std::string path = dir / "ZOLT.DAT";
  const std::string stale = dir / ".ZOLT.DAT.zolt-save-aB3xYz";
  const std::string running = dir / ".ZOLT.DAT.zolt-save-Qw9rT1";  // a save of this moment
  const std::string otherFile = dir / ".ZOLT.INI.zolt-save-aB3xYz";
  const std::string notOurs = dir / ".ZOLT.DAT.keep";
  for (const std::string& name : {stale, running, otherFile, notOurs}) Touch(name);
  const timespec old[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  for (const std::string& name : {stale, otherFile, notOurs})
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), old, 0), 0);

  ASSERT_TRUE(ReplaceFile(path, "phrases"));
  EXPECT_FALSE(FileExists(stale));
  EXPECT_TRUE(FileExists(running));
  EXPECT_TRUE(FileExists(otherFile));  // another file's: removed by that file's next save
  EXPECT_TRUE(FileExists(notOurs));
  EXPECT_EQ(ListFiles(dir.Dir(), ".ZOLT.DAT.zolt-save-*"),
            std::vector<std::string>{".ZOLT.DAT.zolt-save-Qw9rT1"});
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

// Every name comes back as the file system gave it, also with characters CP932 lacks, bytes
// that are no UTF-8 and a character of the area that carries such bytes.
TEST(Files, PathsKeepEveryByteOfTheFileSystemsNames) {
  for (const std::string native :
       {"/home/zoë/.config/zolt/", "/home/zo\xEB/", "/tmp/€ メモ/ZOLT.INI", "/tmp/\xEE\x80\xBF/x",
        "/tmp/≒～/x", "/tmp/ascii only"}) {
    EXPECT_EQ(NativePath(SjisPath(native)), native) << native;
    EXPECT_EQ(SjisPath(native).find('?'), std::string::npos) << native;
  }
}

// A program directory named with a character CP932 lacks: its files are written there and
// found again.
TEST(Files, ProgramDirWithACharacterOutsideCp932HoldsItsFiles) {
  test::TempDir dir;
  const std::string home = NativePath(dir.Dir()) + "zoë";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  const char* old = getenv("ZOLT_HOME");
  const std::string saved = old ? old : "";
  setenv("ZOLT_HOME", home.c_str(), 1);
  const std::string programDir = FindProgramDir();
  if (old) {
    setenv("ZOLT_HOME", saved.c_str(), 1);
  } else {
    unsetenv("ZOLT_HOME");
  }
  EXPECT_EQ(NativePath(programDir), home + "/");
  ASSERT_TRUE(ReplaceFile(programDir + "ZOLT.INI", "[Misc]\r\n"));
  EXPECT_TRUE(std::filesystem::is_regular_file(home + "/ZOLT.INI"));  // the file system's name
  EXPECT_EQ(ResolveFileName(programDir, "zolt.ini"), programDir + "ZOLT.INI");
  EXPECT_EQ(ListFiles(programDir, "*.INI"), std::vector<std::string>{"ZOLT.INI"});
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

  // The config home is named with a character CP932 lacks, as a home directory may be.
  std::string command = asUser + "env -u ZOLT_HOME XDG_CONFIG_HOME=" + dir.Dir() + "zoë " + probe;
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
  EXPECT_EQ(std::string(output, n), dir.Dir() + "zoë/zolt/");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Dir() + "zoë/zolt"));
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
