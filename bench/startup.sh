#!/usr/bin/env bash
# Startup benchmark: time from launch to the first paint of the main window, and peak RSS,
# of zolt against a bare Qt window of the same size that draws one line of Japanese text
# (tests/programs/BareWindow with ZOLT_BARE_JAPANESE_TEXT: Qt, a window and the Japanese
# fonts, nothing else), all measured in the same run on one private Xvfb + openbox,
# alternating, RUNS times each. Each zolt run starts with a fresh ZOLT_HOME (a first start:
# ZOLT.DAT is created). For insight it also measures the plain bare window, and the
# Japanese-text window drawing its line a second time in the Mincho face (the main window's
# preview shows the bar font, "ＭＳ 明朝" by default, beside the Gothic of the controls).
# Goal: zolt at most 1.25 x the Japanese-text window's time and peak RSS (medians).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]     (default build/ and 15)
# Exits 1 when a program fails to start, 2 when a goal is missed.
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=$(cd "${1:-build}" && pwd)
runs=${2:-15}

if [ -z "${ZOLT_STARTUP_BENCH_INNER:-}" ]; then
  exec scripts/with-xvfb.sh env ZOLT_STARTUP_BENCH_INNER=1 "$0" "$build_dir" "$runs"
fi

for program in "$build_dir/zolt" "$build_dir/BareWindow"; do
  [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One start: prints "<milliseconds to first paint> <peak RSS in KiB>".
measure() {
  local program=$1 home=$2 extra=${3:-}
  local start paint rss
  start=$(date +%s.%N)
  env $extra ZOLT_HOME="$home" ZOLT_STARTUP_PROBE=1 timeout 30 /usr/bin/time -f "%M" -o "$work/rss" \
    "$program" >"$work/out" 2>/dev/null || true
  paint=$(awk '/^first-paint /{print $2}' "$work/out")
  rss=$(cat "$work/rss" 2>/dev/null | tail -1)
  if [ -z "$paint" ] || [ -z "$rss" ]; then
    echo "no first paint from $program" >&2
    return 1
  fi
  awk -v s="$start" -v p="$paint" -v r="$rss" 'BEGIN { printf "%.1f %d\n", (p - s) * 1000, r }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One start of each before measuring, so that both find the libraries in the page cache.
measure "$build_dir/BareWindow" "$work" >/dev/null || exit 1
mkdir -p "$work/warm" && measure "$build_dir/zolt" "$work/warm" >/dev/null || exit 1

: >"$work/bare" && : >"$work/text" && : >"$work/faces" && : >"$work/zolt"
for i in $(seq 1 "$runs"); do
  measure "$build_dir/BareWindow" "$work" >>"$work/bare" || exit 1
  measure "$build_dir/BareWindow" "$work" ZOLT_BARE_JAPANESE_TEXT=1 >>"$work/text" || exit 1
  measure "$build_dir/BareWindow" "$work" ZOLT_BARE_JAPANESE_TEXT=2 >>"$work/faces" || exit 1
  mkdir -p "$work/home$i"
  measure "$build_dir/zolt" "$work/home$i" >>"$work/zolt" || exit 1
done

bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
bare_rss=$(cut -d' ' -f2 "$work/bare" | median)
text_ms=$(cut -d' ' -f1 "$work/text" | median)
text_rss=$(cut -d' ' -f2 "$work/text" | median)
faces_ms=$(cut -d' ' -f1 "$work/faces" | median)
faces_rss=$(cut -d' ' -f2 "$work/faces" | median)
zolt_ms=$(cut -d' ' -f1 "$work/zolt" | median)
zolt_rss=$(cut -d' ' -f2 "$work/zolt" | median)

awk -v bm="$bare_ms" -v br="$bare_rss" -v tm="$text_ms" -v trs="$text_rss" -v fm="$faces_ms" \
  -v fr="$faces_rss" -v zm="$zolt_ms" -v zr="$zolt_rss" -v n="$runs" 'BEGIN {
  tr = zm / tm; rr = zr / trs
  printf "startup to first paint, median of %d runs each\n", n
  printf "  bare Qt window      : %8.1f ms  %7d KiB peak RSS\n", bm, br
  printf "  bare + Japanese text: %8.1f ms  %7d KiB peak RSS\n", tm, trs
  printf "  + the Mincho face   : %8.1f ms  %7d KiB peak RSS\n", fm, fr
  printf "  zolt                : %8.1f ms  %7d KiB peak RSS\n", zm, zr
  printf "  zolt / Japanese text: %8.2f x (goal <= 1.25)  %5.2f x (goal <= 1.25)\n", tr, rr
  printf "  zolt / both faces   : %8.2f x                %5.2f x   (for insight)\n", zm / fm, zr / fr
  exit (tr <= 1.25 && rr <= 1.25) ? 0 : 2
}'
