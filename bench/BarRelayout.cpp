// The bar's relayout when an absence starts: the fonts of the look made from their settings
// records, the text composed, the bar sized and the clock placed, with the faces the
// settings file names by default ("ＭＳ 明朝" and "Century Gothic", which stand for
// installed substitutes). Before an absence the bar shows its credit line, Japanese text.
//
// BM_BarRelayoutFirst measures the first relayout of a process, when the font matcher has
// resolved nothing yet: each iteration forks a child of a process whose font database is
// loaded but whose fonts are not, and the child reports its own time. BM_BarRelayoutAgain
// measures a relayout after the first one, with the font caches warm.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <cstdlib>

#include "bar/BarWindow.h"
#include "core/bar_look.h"
#include "core/settings_file.h"
#include "main/absence_start.h"
#include "widgets/FontSetup.h"

namespace {

zolt::BarLook DefaultLook() {
  return zolt::MakeBarLook(zolt::DefaultSettings(1920));
}

void Relayout(zolt::BarWindow& form, const zolt::BarLook& look) {
  form.ApplyLook(look);
  form.ComposeBarText();
  benchmark::DoNotOptimize(form.SizeBar(false));
  form.LayoutClock();
}

void BM_BarRelayoutFirst(benchmark::State& state) {
  const zolt::BarLook look = DefaultLook();
  for (auto _ : state) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      zolt::BarWindow form;
      QElapsedTimer timer;
      timer.start();
      Relayout(form, look);
      const double seconds = double(timer.nsecsElapsed()) / 1e9;
      if (write(pipeEnds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
      _exit(0);
    }
    close(pipeEnds[1]);
    double seconds = 0;
    const bool read = ::read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read) {
      state.SkipWithError("the child did not report");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_BarRelayoutFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BarRelayoutAgain(benchmark::State& state) {
  const zolt::BarLook look = DefaultLook();
  zolt::BarWindow form;
  Relayout(form, look);
  for (auto _ : state) Relayout(form, look);
}
BENCHMARK(BM_BarRelayoutAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zolt::RegisterFontSubstitutions();
  QFontDatabase::families();  // the font database loaded, as at the bar's first showing
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
