#!/usr/bin/env bash
# CPU cost of the away bar against its floor: BarShow and bar_floor (a full-screen window with
# a server-side pixmap moved every 50 ms and the colon refilled, nothing else) take turns,
# A B A B, on one private Xvfb 1920x1080 with openbox. Each run is measured for SECONDS after
# a settling time: the client's and the X server's CPU (the time on a processor of all their
# threads, from /proc/<pid>/task/*/schedstat). Prints each pair, the medians, the ratio
# bar / floor (the median of the pairs' ratios) and BarShow's tick intervals (min / median /
# p99 / max, ms). Goal: bar / floor <= 1.25.
# Usage: bench/bar_cpu.sh [BUILD_DIR] [SECONDS] [PAIRS] [BarShow options...]
#        (default build/, 20 s, 5 pairs). Exits 2 when the goal is missed.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-20}
pairs=${3:-5}
shift $(($# > 3 ? 3 : $#))
settle=3
program=$build/BarShow
floor=$build/bar_floor
for p in "$program" "$floor"; do
  [ -x "$p" ] || { echo "no $p: build the BarShow and bar_floor targets first" >&2; exit 1; }
done

# On a private Xvfb with openbox; the script runs again inside it.
if [ -z "${ZOLT_XVFB_PID:-}" ]; then
  exec "$here/scripts/with-xvfb.sh" -s 1920x1080 "$0" "$build" "$seconds" "$pairs" "$@"
fi
xvfb_pid=$ZOLT_XVFB_PID
client_pid=""
work=$(mktemp -d)
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null && wait "$client_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ns() {  # time on a processor of all threads of a process, in nanoseconds
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

# One run: "<client %> <Xvfb %>" of one core over the measured window.
measure() {
  "$@" >>"$work/out" 2>/dev/null &
  client_pid=$!
  sleep "$settle"
  local c0 x0 t0 c1 x1 t1
  c0=$(cpu_ns "$client_pid"); x0=$(cpu_ns "$xvfb_pid"); t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu_ns "$client_pid"); x1=$(cpu_ns "$xvfb_pid"); t1=$(date +%s.%N)
  wait "$client_pid" 2>/dev/null
  client_pid=""
  awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" \
    'BEGIN { w = t1 - t0; printf "%.3f %.3f\n", 100 * c / 1e9 / w, 100 * x / 1e9 / w }'
}

run_seconds=$((settle + seconds + 1))
: >"$work/pairs"
for i in $(seq 1 "$pairs"); do
  f=$(measure "$floor" "$run_seconds")
  b=$(measure "$program" --tick-stats --seconds "$run_seconds" "$@")
  echo "$f $b" >>"$work/pairs"
  echo "$f $b" | awk -v i="$i" '{ printf "pair %d: floor %.2f + %.2f = %.2f %%  bar %.2f + %.2f = %.2f %%  ratio %.2f\n",
    i, $1, $2, $1 + $2, $3, $4, $3 + $4, ($1 + $2 > 0) ? ($3 + $4) / ($1 + $2) : 0 }'
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
floor_med=$(awk '{ print $1 + $2 }' "$work/pairs" | median)
bar_med=$(awk '{ print $3 + $4 }' "$work/pairs" | median)
bar_client=$(awk '{ print $3 }' "$work/pairs" | median)
bar_x=$(awk '{ print $4 }' "$work/pairs" | median)
floor_client=$(awk '{ print $1 }' "$work/pairs" | median)
floor_x=$(awk '{ print $2 }' "$work/pairs" | median)
ratio=$(awk '{ if ($1 + $2 > 0) print ($3 + $4) / ($1 + $2) }' "$work/pairs" | median)
ratios=$(awk '{ if ($1 + $2 > 0) printf "%.2f ", ($3 + $4) / ($1 + $2) }' "$work/pairs" | xargs -n1 | sort -g | xargs)
grep '^ticks' "$work/out" | sed 's/^/bar tick interval ms: /'
awk -v fm="$floor_med" -v bm="$bar_med" -v fc="$floor_client" -v fx="$floor_x" -v bc="$bar_client" \
  -v bx="$bar_x" -v r="$ratio" -v rs="$ratios" -v n="$pairs" -v s="$seconds" 'BEGIN {
  printf "medians of %d pairs of %d s, %% of one core (client + Xvfb)\n", n, s
  printf "  floor: %.2f + %.2f = %.2f %%\n", fc, fx, fm
  printf "  bar  : %.2f + %.2f = %.2f %%\n", bc, bx, bm
  printf "  bar / floor: %.2f x (pairs: %s; goal <= 1.25)\n", r, rs
  exit (r <= 1.25) ? 0 : 2
}'
