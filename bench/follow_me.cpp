// The own presence update and the read-back on presence files of 10, 100 and 1,000 lines,
// in a temporary directory on the local disk. ReplaceFileOnly is the bare replace of the
// same bytes (temporary file, fsync, rename), to show how much of an update it takes.
#include "core/follow_me.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/text_lines.h"

namespace {

class PresenceFile {
 public:
  explicit PresenceFile(int lineCount) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolt-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    path_ = dir_ + "/FOLLOWME.DAT";
    zolt::TextLines lines{"SYS:ROSTER #01"};
    for (int i = 1; i < lineCount; ++i) {
      lines.push_back("U" + std::to_string(i) + ":" + (i % 3 ? "\x8D\xDD\x90\xC8" : "x@14:05"));
    }
    bytes_ = zolt::JoinTextLines(lines);
    if (!zolt::ReplaceFile(path_, bytes_)) std::abort();
  }
  ~PresenceFile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& path() const { return path_; }
  const std::string& bytes() const { return bytes_; }
  // A handle in the middle of the file.
  static std::string MiddleHandle(int lineCount) { return "U" + std::to_string(lineCount / 2); }

 private:
  std::string dir_;
  std::string path_;
  std::string bytes_;
};

void BM_UpdateFollowMe(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  PresenceFile file(lines);
  const std::string handle = PresenceFile::MiddleHandle(lines);
  bool away = false;
  for (auto _ : state) {
    away = !away;
    auto result = zolt::TryUpdateFollowMe(handle, file.path(), away ? "x@15:30" : "y");
    if (result != zolt::PresenceWriteResult::Written) state.SkipWithError("update failed");
  }
}
BENCHMARK(BM_UpdateFollowMe)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadOwnFollowMe(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  PresenceFile file(lines);
  const std::string handle = PresenceFile::MiddleHandle(lines);
  for (auto _ : state) {
    std::string status = zolt::ReadOwnFollowMe(file.path(), handle);
    if (status.empty()) state.SkipWithError("own line not found");
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_ReadOwnFollowMe)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReplaceFileOnly(benchmark::State& state) {
  PresenceFile file(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!zolt::ReplaceFile(file.path(), file.bytes())) state.SkipWithError("replace failed");
  }
}
BENCHMARK(BM_ReplaceFileOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
