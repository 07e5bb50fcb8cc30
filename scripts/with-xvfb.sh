#!/usr/bin/env bash
# Runs a command on a fresh X server: Xvfb (-noreset) with the openbox window manager.
# Both are stopped when the command ends, whatever happens.
# Usage: scripts/with-xvfb.sh [-s WIDTHxHEIGHT] command [args...]
set -uo pipefail

size=1280x1024
if [ "${1:-}" = "-s" ]; then size=$2; shift 2; fi

display_num=$((100 + RANDOM % 800))
while [ -e "/tmp/.X${display_num}-lock" ] || [ -e "/tmp/.X11-unix/X${display_num}" ]; do
  display_num=$((display_num + 1))
done
export DISPLAY=":${display_num}"
# An X session: the idle monitor and Qt are not to take the caller's Wayland desktop for it.
unset WAYLAND_DISPLAY
export XDG_SESSION_TYPE=x11

xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -f "/tmp/.X${display_num}-lock"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

Xvfb "$DISPLAY" -noreset -nolisten tcp -screen 0 "${size}x24" >/dev/null 2>&1 &
xvfb_pid=$!
export ZOLT_XVFB_PID=$xvfb_pid  # for the benchmarks, which measure the server's CPU too
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
if ! xdpyinfo >/dev/null 2>&1; then
  echo "Xvfb did not start on $DISPLAY" >&2
  exit 1
fi
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

"$@"
