// The date line is composed when an absence starts and after midnight; these measure one call.
#include "bar/date_line.h"

#include <benchmark/benchmark.h>

#include "bar/lunisolar.h"

namespace {

zolt::LocalDateTime Day(int year, int month, int day) {
  zolt::LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  return t;
}

void BM_DateLineTextInTable(benchmark::State& state) {
  const zolt::LocalDateTime date = Day(2004, 7, 20);
  for (auto _ : state) benchmark::DoNotOptimize(zolt::DateLineText(date));
}
BENCHMARK(BM_DateLineTextInTable);

// The first date line of a year works out that year's lunisolar months; one iteration makes
// every year of the range once, so the time per year is the figure divided by their number.
void BM_DateLineTextFirstOfEveryComputedYear(benchmark::State& state) {
  for (auto _ : state) {
    for (int year = zolt::kLunisolarFirstYear; year <= zolt::kLunisolarLastYear; ++year) {
      benchmark::DoNotOptimize(zolt::DateLineText(Day(year, 6, 1)));
    }
  }
  state.counters["years"] = zolt::kLunisolarLastYear - zolt::kLunisolarFirstYear + 1;
}
BENCHMARK(BM_DateLineTextFirstOfEveryComputedYear)->Iterations(1)->Unit(benchmark::kMillisecond);

// Later date lines of a computed year.
void BM_DateLineTextOutsideTable(benchmark::State& state) {
  const zolt::LocalDateTime date = Day(2026, 12, 20);
  for (auto _ : state) benchmark::DoNotOptimize(zolt::DateLineText(date));
}
BENCHMARK(BM_DateLineTextOutsideTable);

// With the real clock, as the bar calls it.
void BM_DateLineTextNow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zolt::DateLineText());
}
BENCHMARK(BM_DateLineTextNow);

}  // namespace
