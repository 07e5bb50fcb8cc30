// Several processes update their own lines of one presence file at once, half of them as the
// remote destination change of another PC does, while a board-like reader keeps reading it:
// no update is lost, no line lost or doubled, no read torn.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/follow_me.h"
#include "platform/files.h"
#include "support/temp_dir.h"

// Handed to posix_spawn below so that the workers start with this process's environment; POSIX
// leaves the declaration to the program.
extern char** environ;

namespace zolt {
namespace {

using test::TempDir;

constexpr int kWorkers = 8;
constexpr int kUpdatesEach = 200;
const std::string kFiller = "SYS:ROSTER #01";

// Odd workers change their lines as remote changes.
bool IsRemoteWorker(int i) {
  return i % 2 == 1;
}

// Gives W0, R1, W2 and so on up to R7. The number keeps the handles apart, so two processes never
// share a line.
std::string WorkerHandle(int i) {
  return (IsRemoteWorker(i) ? "R" : "W") + std::to_string(i);
}

pid_t StartWorker(const std::string& file, int i) {
  std::string program = ZOLT_BUILD_DIR "/follow_me_worker";
  std::string handle = WorkerHandle(i);
  std::string count = std::to_string(kUpdatesEach);
  std::string remote = "remote";
  // The array only points into the local strings. They have to live until posix_spawn returns,
  // since the child gets a copy of its own.
  std::vector<char*> argv = {program.data(), const_cast<char*>(file.c_str()), handle.data(),
                             count.data()};
  if (IsRemoteWorker(i)) argv.push_back(remote.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0)
      << program;
  return pid;
}

// Checks one read of the whole file; statuses holds each handle's last seen status.
void CheckSnapshot(const std::string& bytes, std::map<std::string, int>& statuses) {
  ASSERT_FALSE(bytes.empty()) << "the file was seen empty";
  ASSERT_EQ(JoinTextLines(SplitTextLines(bytes)), bytes) << "torn or malformed:\n" << bytes;
  const TextLines lines = SplitTextLines(bytes);
  ASSERT_EQ(lines.front(), kFiller);
  std::map<std::string, int> seen;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    ASSERT_NE(colon, std::string::npos) << lines[i];
    const std::string handle = lines[i].substr(0, colon);
    ASSERT_TRUE(seen.emplace(handle, std::stoi(lines[i].substr(colon + 1))).second)
        << "line of " << handle << " doubled";
  }
  // Handles that were not there before are accepted, as a worker's line appears with its first
  // update. One already seen must stay and may not go back: 57 followed by 57 or 58 passes, 57
  // followed by 56 means an update was overwritten.
  for (const auto& [handle, status] : statuses) {
    auto now = seen.find(handle);
    ASSERT_NE(now, seen.end()) << "line of " << handle << " lost";
    ASSERT_GE(now->second, status) << "an update of " << handle << " was undone";
  }
  statuses = seen;
}

TEST(FollowMeConcurrency, OwnUpdatesAndRemoteChangesFromManyProcessesLoseNothing) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", kFiller + "\r\n");
  const std::string file = dir / "FOLLOWME.DAT";

  std::vector<pid_t> workers;
  for (int i = 0; i < kWorkers; ++i) workers.push_back(StartWorker(file, i));

  std::map<std::string, int> statuses;
  int lastOwnStatus = -1;
  int reads = 0;
  int running = kWorkers;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (running > 0 && !HasFatalFailure()) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    CheckSnapshot(bytes, statuses);
    // Empty until worker 0 has written its first line, and std::stoi would throw on that.
    const std::string own = ReadOwnFollowMe(file, WorkerHandle(0));
    if (!own.empty()) {
      EXPECT_GE(std::stoi(own), lastOwnStatus);
      lastOwnStatus = std::stoi(own);
    }
    ++reads;
    // WNOHANG keeps the reads going while workers run. A reaped pid becomes -1 so that it is
    // neither waited for nor killed again, as the system may reuse the number.
    for (pid_t& pid : workers) {
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "worker failed, status " << status;
        pid = -1;
        --running;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "workers did not finish";
      break;
    }
  }
  // After the deadline or a failed snapshot, workers may still be writing. They are killed and
  // reaped before the directory goes away.
  for (pid_t pid : workers) {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Statuses are compared with those of the read before, so a single read would prove nothing
  // about lost updates.
  EXPECT_GT(reads, 1);

  const TextLines lines = SplitTextLines(dir.Read("FOLLOWME.DAT"));
  ASSERT_EQ(lines.size(), 1u + kWorkers);
  EXPECT_EQ(lines[0], kFiller);
  for (int i = 0; i < kWorkers; ++i) {
    // The last of 200 updates counted from 0 is 199. A lower value means that a worker's final
    // write was lost.
    EXPECT_EQ(ReadOwnFollowMe(file, WorkerHandle(i)), std::to_string(kUpdatesEach - 1));
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});  // no lock or temp left
}

}  // namespace
}  // namespace zolt
