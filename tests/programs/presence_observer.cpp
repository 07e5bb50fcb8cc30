// Watches the presence file on the server side and reads every version of it as it lands,
// and stalls one PC's share while that PC holds the lock in the middle of an update:
//   presence_observer SERVER_FILE HOLDER_HOST SFTP_SERVER_PID STALLS STALL_MS
// A stall begins when the lock names HOLDER_HOST and a file other than the presence file and
// its lock is written in the directory (the holder's new version: it has read the file); the
// holder's SFTP server process is stopped (SIGSTOP) for STALL_MS, then continued. Statuses
// are counters: a line whose number goes down from one version to a later one, or that goes
// missing, was undone. Runs until SIGTERM, then prints
//   versions N / stalls N / undone N (and one line for each undone line)
// and exits 0; the caller judges the figures.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: presence_observer SERVER_FILE HOLDER_HOST SFTP_PID STALLS STALL_MS\n");
    return 2;
  }
  const std::string file = argv[1];
  const std::string holder = argv[2];
  const pid_t sftp = static_cast<pid_t>(std::atol(argv[3]));
  const int stallsWanted = std::atoi(argv[4]);
  const auto stallFor = std::chrono::milliseconds(std::atoi(argv[5]));
  const std::size_t slash = file.rfind('/');
  const std::string dir = file.substr(0, slash);
  const std::string base = file.substr(slash + 1);
  const std::string lock = base + ".LCK";
  std::signal(SIGTERM, [](int) { stopRequested = 1; });

  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0 || inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY) < 0) {
    std::perror("inotify");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  std::map<std::string, long> highest;  // by handle
  std::vector<std::string> undone;
  int versions = 0;
  int stalls = 0;
  bool stopped = false;
  Clock::time_point continueAt{}, nextStallFrom = Clock::now() + std::chrono::seconds(1);
  std::string lastVersion;

  auto readVersion = [&] {
    const std::string bytes = ReadAll(file);
    if (bytes == lastVersion) return;
    lastVersion = bytes;
    ++versions;
    std::map<std::string, long> now;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      char* end = nullptr;
      const std::string status = line.substr(colon + 1);
      const long n = std::strtol(status.c_str(), &end, 10);
      if (status.empty() || *end != '\0') continue;
      now[line.substr(0, colon)] = n;
    }
    for (auto& [handle, top] : highest) {
      auto found = now.find(handle);
      if (found == now.end() || found->second < top) {
        undone.push_back(
            "version " + std::to_string(versions) + ": " + handle + " back from " +
            std::to_string(top) + " to " +
            (found == now.end() ? std::string("(gone)") : std::to_string(found->second)));
      }
    }
    for (auto& [handle, n] : now) highest[handle] = std::max(highest[handle], n);
  };

  while (!stopRequested) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 5);
    alignas(inotify_event) char buffer[16384];
    bool changed = false;
    bool holderWrote = false;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        const std::string name = event->len ? event->name : "";
        if (name == base && (event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))) changed = true;
        if ((event->mask & IN_MODIFY) && name != base && name != lock && name != lock + ".BRK" &&
            name.rfind(".fuse_hidden", 0) != 0) {
          holderWrote = true;
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
    if (changed) readVersion();
    const auto now = Clock::now();
    if (stopped && now >= continueAt) {
      kill(sftp, SIGCONT);
      stopped = false;
      nextStallFrom = now + std::chrono::seconds(2);
    }
    if (!stopped && holderWrote && stalls < stallsWanted && now >= nextStallFrom) {
      std::istringstream record(ReadAll(dir + "/" + lock));
      long pid = 0;
      std::string host;
      if (record >> pid >> host && host == holder) {
        kill(sftp, SIGSTOP);
        stopped = true;
        ++stalls;
        continueAt = now + stallFor;
        std::printf("stall %d\n", stalls);
        std::fflush(stdout);
      }
    }
  }
  if (stopped) kill(sftp, SIGCONT);
  readVersion();
  std::printf("versions %d\nstalls %d\nundone %zu\n", versions, stalls, undone.size());
  for (const std::string& line : undone) std::printf("%s\n", line.c_str());
  return 0;
}
