// Checks a presence file after a run of writers, as read on the server:
//   presence_check FILE FIRST_LINE HANDLE=STATUS...
// Every HANDLE must have exactly one line, holding STATUS (its writer's last status), after
// FIRST_LINE, with no other line, and the file must be whole (CR LF after every line).
// Prints "kept K of N" (writers whose last status is there) and each fault; exit 0 when the
// file is exactly as expected.
#include <cstdio>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/text_lines.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: presence_check FILE FIRST_LINE HANDLE=STATUS...\n");
    return 2;
  }
  std::string bytes;
  if (!zolt::ReadWholeFile(argv[1], bytes)) {
    std::printf("cannot read %s\n", argv[1]);
    return 1;
  }
  std::map<std::string, std::string> expected;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t equals = arg.find('=');
    expected[arg.substr(0, equals)] = equals == std::string::npos ? "" : arg.substr(equals + 1);
  }
  bool ok = true;
  auto fault = [&](const std::string& text) {
    std::printf("%s\n", text.c_str());
    ok = false;
  };
  const zolt::TextLines lines = zolt::SplitTextLines(bytes);
  if (zolt::JoinTextLines(lines) != bytes) fault("torn or not written by the line rule");
  if (lines.empty() || lines.front() != argv[2]) fault("first line lost");
  std::map<std::string, int> seen;
  int kept = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    const std::string handle = lines[i].substr(0, colon);
    auto want = expected.find(handle);
    if (colon == std::string::npos || want == expected.end()) {
      fault("foreign line: " + lines[i]);
      continue;
    }
    if (++seen[handle] > 1) fault("doubled line: " + lines[i]);
    if (lines[i].substr(colon + 1) == want->second) {
      ++kept;
    } else {
      fault("old status: " + lines[i] + " (last written " + want->second + ")");
    }
  }
  for (const auto& [handle, status] : expected) {
    if (!seen.count(handle)) fault("line lost: " + handle);
  }
  std::printf("kept %d of %zu\n", kept, expected.size());
  return ok ? 0 : 1;
}
