// ZOLT.INI is read once at start and written at each save (program end, settings dialog OK);
// these measure one load and one save of a typical file in a scratch program directory.
#include "core/settings_file.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/sjis.h"

namespace {

class ScratchProgramDir {
 public:
  ScratchProgramDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolt-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchProgramDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Dir() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

zolt::Settings TypicalSettings() {
  zolt::Settings s = zolt::DefaultSettings(1920);
  s.BarFont = {zolt::Sjis("ＭＳ 明朝"), 28, 16711935, true, false};
  s.ClockFont = {"Century Gothic", 27, 16776960, true, false};
  s.PWReq = true;
  s.Scramble = true;
  s.PWstr = "secret12";
  s.Operate = true;
  s.HandleName = zolt::Sjis("山田");
  s.FollowMeFile = "/srv/share/FOLLOWME.DAT";
  s.MemDeleteMode = 3;
  return s;
}

// A program directory after a first save, with a few of the day's memo files beside it.
void PrepareTypicalDir(const std::string& dir, const zolt::PhraseLists& phrases) {
  zolt::SaveSettings(dir, TypicalSettings(), {}, 200, 300, phrases);
  zolt::WriteAgdPosition(dir, {});
  for (const char* name : {"ZT261218.MEM", "ZT261219.MEM", "ZT261220.MEM"})
    std::ofstream(dir + name) << "memo\r\n";
}

void BM_LoadSettings(benchmark::State& state) {
  ScratchProgramDir scratch;
  const zolt::PhraseLists phrases = zolt::SplitPhraseLines(zolt::DefaultPhraseLines());
  PrepareTypicalDir(scratch.Dir(), phrases);
  const zolt::WindowGeometry screen{1920, 1080, 465, 250};
  for (auto _ : state) benchmark::DoNotOptimize(zolt::LoadSettings(scratch.Dir(), screen));
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

// Writes ZOLT.INI and ZOLT.DAT and runs the memo clean-up, as every save does.
void BM_SaveSettings(benchmark::State& state) {
  ScratchProgramDir scratch;
  const zolt::PhraseLists phrases = zolt::SplitPhraseLines(zolt::DefaultPhraseLines());
  PrepareTypicalDir(scratch.Dir(), phrases);
  const zolt::Settings settings = TypicalSettings();
  for (auto _ : state) zolt::SaveSettings(scratch.Dir(), settings, {}, 200, 300, phrases);
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
