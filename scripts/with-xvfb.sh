#!/usr/bin/env bash
# Runs a command on a fresh X server: Xvfb (-noreset) with the openbox window manager.
# Both are stopped when the command ends, whatever happens. The command finds the server's
# pid in ZOLT_XVFB_PID (the benchmarks measure its CPU too).
# Usage: scripts/with-xvfb.sh [-s WIDTHxHEIGHT] command [args...]
set -uo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh" || exit 1

size=1280x1024
if [ "${1:-}" = "-s" ]; then size=$2; shift 2; fi

# An X session: the idle monitor and Qt are not to take the caller's Wayland desktop for it.
unset WAYLAND_DISPLAY
export XDG_SESSION_TYPE=x11

xvfb_pid=""
wm_pid=""
lock=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  [ -n "$lock" ] && rm -f "$lock"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

start_xvfb "$size" /dev/null || { echo "Xvfb did not start" >&2; exit 1; }
lock=/tmp/.X${DISPLAY#:}-lock
export ZOLT_XVFB_PID=$xvfb_pid
start_window_manager 5 /dev/null openbox

"$@"
