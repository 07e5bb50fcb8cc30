// Children of a test that end with it however it ends (a failed assertion, a crash, a kill,
// a timeout): each is started with the kernel's parent-death signal, so that no X server,
// session bus, stand-in service or program of a killed test stays on for a later run.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace zolt::test {

// For a child just forked from test: it gets SIGKILL when the test process ends, and ends at
// once when the test has ended already. The signal stays through exec.
inline void TieToTest(pid_t test) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != test) _exit(126);
}

// Runs argv (found on PATH) as a tied child, with each pair's first descriptor put at the
// second and the environment env (nullptr: the test's); the child's pid, or -1.
inline pid_t SpawnTied(std::vector<std::string> argv, std::vector<std::pair<int, int>> dups = {},
                       char** env = nullptr) {
  std::vector<char*> args;
  for (std::string& word : argv) args.push_back(word.data());
  args.push_back(nullptr);
  char** const environment = env ? env : environ;
  const pid_t test = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    TieToTest(test);
    for (const auto& [from, to] : dups) {
      if (dup2(from, to) < 0) _exit(126);
    }
    execvpe(args[0], args.data(), environment);
    _exit(127);
  }
  return pid;
}

}  // namespace zolt::test
