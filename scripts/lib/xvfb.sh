# shellcheck shell=bash disable=SC2034  # it sets variables for the script that sources it
# A private X server for the scripts (sourced): scripts/with-xvfb.sh, scripts/test-ime.sh and
# the X11 case of scripts/test-desktops.sh.

# start_xvfb WIDTHxHEIGHT LOG [PREFIX...]: an Xvfb server (depth 24, -noreset, no TCP) on a
# display it finds free itself, its errors in LOG, started through PREFIX (a command that runs
# another, e.g. as the tests' user in a clean environment). Waits until it takes clients, up to
# 10 s; then exports DISPLAY. Sets xvfb_pid, the server's own pid (for the clean-up, and the
# benchmarks that measure its CPU), even when it fails; returns 1 when no display came.
start_xvfb() {
  local size=$1 log=$2 fd number=""
  shift 2
  exec {fd}< <(exec "$@" Xvfb -displayfd 1 -screen 0 "${size}x24" -noreset -nolisten tcp 2>"$log")
  xvfb_pid=$!
  read -r -t 10 number <&"$fd"
  exec {fd}<&-  # the server closes its end once it has told its display
  [ -n "$number" ] || return 1
  export DISPLAY=:$number
}

# x_window_manager_up: true once a window manager runs on $DISPLAY.
x_window_manager_up() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# start_window_manager SECONDS LOG command...: starts the window manager on $DISPLAY, its output
# in LOG; sets wm_pid. Returns 1 when it is not up within SECONDS.
start_window_manager() {
  local seconds=$1 log=$2
  shift 2
  "$@" >"$log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 $((seconds * 10))); do
    x_window_manager_up && return 0
    sleep 0.1
  done
  x_window_manager_up
}
