#!/usr/bin/env bash
# CPU cost of the away bar: BarShow on a fresh Xvfb 1920x1080 (with openbox) for a measured
# window of 30 s after a short settling time. Prints the client's and the X server's CPU % of
# one core (utime + stime deltas from /proc/<pid>/stat) and the tick intervals that BarShow
# logged (min / median / p99 / max, ms).
# Usage: bench/bar_cpu.sh [BUILD_DIR] [SECONDS] [BarShow options...]
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seconds=${2:-30}
shift $(( $# > 2 ? 2 : $# ))
settle=3
program=$build/BarShow
[ -x "$program" ] || { echo "no $program: build the BarShow target first" >&2; exit 1; }

display_num=$((100 + RANDOM % 800))
while [ -e "/tmp/.X${display_num}-lock" ] || [ -e "/tmp/.X11-unix/X${display_num}" ]; do
  display_num=$((display_num + 1))
done
export DISPLAY=":${display_num}"

xvfb_pid="" wm_pid="" client_pid=""
cleanup() {
  for pid in $client_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  for pid in $client_pid $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null; done
  rm -f "/tmp/.X${display_num}-lock"
  [ -n "${out:-}" ] && rm -f "$out"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -noreset -nolisten tcp -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

ticks() {  # utime + stime of a process, in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

out=$(mktemp)
"$program" --tick-stats --seconds $((settle + seconds + 2)) "$@" >"$out" 2>/dev/null &
client_pid=$!
sleep "$settle"
hz=$(getconf CLK_TCK)
c0=$(ticks "$client_pid"); x0=$(ticks "$xvfb_pid"); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(ticks "$client_pid"); x1=$(ticks "$xvfb_pid"); t1=$(date +%s.%N)
wait "$client_pid" 2>/dev/null
client_pid=""

awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
  wall = t1 - t0
  cp = 100 * c / hz / wall; xp = 100 * x / hz / wall
  printf "client %.2f %%  Xvfb %.2f %%  together %.2f %% of one core (%.1f s)\n", cp, xp, cp + xp, wall
}'
grep '^ticks' "$out" | sed 's/^/tick interval ms: /'
