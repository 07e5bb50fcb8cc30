#!/usr/bin/env bash
# Soak of the away bar in the real program: zolt on a private Xvfb 1920x1080 with openbox,
# a fresh ZOLT_HOME with the LAN on (the bar reads its own line back each minute), START
# pressed with a key; then the bar runs for DURATION seconds. Every INTERVAL seconds one
# line: the time, zolt's RSS (KiB), zolt's and the X server's CPU % of one core over the
# interval, and the bar's tick intervals over it (ms, from ZOLT_TICK_PROBE). At the end, the
# first and last RSS and the CPU of the whole run.
# Usage: bench/soak.sh [BUILD_DIR] [DURATION] [INTERVAL]     (default build/, 7200 s, 60 s)
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
duration=${2:-7200}
interval=${3:-60}
program=$build/zolt
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }

# On a private Xvfb with openbox; the script runs again inside it.
if [ -z "${ZOLT_XVFB_PID:-}" ]; then
  exec "$here/scripts/with-xvfb.sh" -s 1920x1080 "$0" "$build" "$duration" "$interval"
fi
xvfb_pid=$ZOLT_XVFB_PID
zolt_pid=""
work=$(mktemp -d)
cleanup() {
  [ -n "$zolt_pid" ] && kill "$zolt_pid" 2>/dev/null && wait "$zolt_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

home=$work/home
mkdir -p "$home"
printf '[LAN]\r\nOperate=1\r\nHandleName=taro\r\nFollowMeFile=%s\r\n' "$home/FOLLOWME.DAT" \
  >"$home/ZOLT.INI"
printf 'hanako:\x89\xef\x8b\x63\x8e\xba\r\ntaro:\x91\xde\x90\xc8\r\n' >"$home/FOLLOWME.DAT"

ZOLT_HOME=$home ZOLT_TICK_PROBE=$interval "$program" >"$work/out" 2>/dev/null &
zolt_pid=$!

window=""
for _ in $(seq 1 200); do
  window=$(xdotool search --all --onlyvisible --pid "$zolt_pid" --name 'Orbek for Windows' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "zolt showed no main window" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$window" key space  # START holds the focus

bar_up() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$zolt_pid" 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q ' 1920x1080' && return 0
  done
  return 1
}
for _ in $(seq 1 100); do bar_up && break; sleep 0.1; done
bar_up || { echo "the bar did not come up" >&2; exit 1; }

cpu_ns() {  # time on a processor of all threads of a process, in nanoseconds
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

echo "# soak of the away bar: zolt pid $zolt_pid on $DISPLAY for $duration s, lines every $interval s"
echo "# time  elapsed_s  rss_KiB  zolt_cpu_%  xvfb_cpu_%  ticks(ms over the interval)"
start=$(date +%s.%N)
c_start=$(cpu_ns "$zolt_pid"); x_start=$(cpu_ns "$xvfb_pid")
rss_first=$(rss_kib "$zolt_pid")
c0=$c_start x0=$x_start t0=$start seen=0
while :; do
  sleep "$interval"
  kill -0 "$zolt_pid" 2>/dev/null || { echo "zolt ended" >&2; exit 1; }
  t1=$(date +%s.%N); c1=$(cpu_ns "$zolt_pid"); x1=$(cpu_ns "$xvfb_pid"); rss=$(rss_kib "$zolt_pid")
  lines=$(grep -c '^ticks' "$work/out")
  tick=$( [ "$lines" -gt "$seen" ] && grep '^ticks' "$work/out" | tail -1 || echo "-")
  seen=$lines
  awk -v t0="$t0" -v t1="$t1" -v s="$start" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v r="$rss" \
    -v k="$tick" -v now="$(date -u +%H:%M:%S)" 'BEGIN {
    w = t1 - t0
    printf "%s %7.0f %7d %6.3f %6.3f  %s\n", now, t1 - s, r, 100 * c / 1e9 / w, 100 * x / 1e9 / w, k
  }'
  c0=$c1 x0=$x1 t0=$t1
  awk -v a="$t1" -v b="$start" -v d="$duration" 'BEGIN { exit (a - b >= d) ? 0 : 1 }' && break
done
bar_up || echo "# the bar is no longer up" >&2
awk -v f="$rss_first" -v l="$rss" -v c="$((c1 - c_start))" -v x="$((x1 - x_start))" -v t0="$start" \
  -v t1="$t1" 'BEGIN {
  w = t1 - t0
  printf "# %.0f s: RSS first %d KiB, last %d KiB (%+d); CPU zolt %.3f %%, Xvfb %.3f %% of one core\n",
    w, f, l, l - f, 100 * c / 1e9 / w, 100 * x / 1e9 / w
}'
