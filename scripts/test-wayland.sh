#!/usr/bin/env bash
# The Wayland session tests: sway in headless mode (pixman renderer, no input devices) with
# XWayland, run as an unprivileged user (sway refuses root), keys typed through the
# compositor's virtual keyboard with wtype. Checks that
#   - IDLEMON (tests/programs/idlemon_probe) is reloaded by a wtype key and not by nothing,
#     and runs down again about a second after the key;
#   - the real program, on XWayland, never starts the bar while a key comes every 5 s, starts
#     it 30 s after the last key, and the bar covers the output;
#   - the program holds the desktop's screen saver off (org.freedesktop.ScreenSaver on a
#     private session bus with the stand-in services) while the idle start is on, once more
#     while the bar is up, and lets go at the end.
# Skips, saying so, only where the compositor cannot start. Exits non-zero on a failure.
# Usage: scripts/test-wayland.sh [BUILD_DIR]   (default: build)
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/test-user.sh || exit 1
build=$(realpath "${1:-build}")

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

for tool in sway Xwayland wtype dbus-daemon xdotool xhost; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/setup-deps.sh)"; exit 1; }
done
for file in zolt idlemon_probe; do
  [ -x "$build/$file" ] || { echo "FAILED: $build/$file is not built"; exit 1; }
done

runtime=$(mktemp -d /tmp/zolt-wayland.XXXXXX)
test_user zolt-wayland
private_dir "$runtime"
home=$(mktemp -d /tmp/zolt-wayland-home.XXXXXX)

sway_pid="" keeper_pid="" bus_pid="" standin_pid="" zolt_pid=""
cleanup() {
  for pid in $zolt_pid $standin_pid $bus_pid $keeper_pid $sway_pid; do kill "$pid" 2>/dev/null; done
  for pid in $zolt_pid $standin_pid $keeper_pid $sway_pid; do wait "$pid" 2>/dev/null; done
  rm -rf "$runtime" "$home"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# XWayland admits only its own user; the tests' user is let in before the display is named.
cat >"$runtime/sway.config" <<CONFIG
xwayland enable
exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null; echo "\$DISPLAY" > "\$XDG_RUNTIME_DIR/display"'
CONFIG
give_to_user "$runtime/sway.config"
user_session "$runtime" "$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
"${session[@]}" sway -c "$runtime/sway.config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 1 100); do
  [ -s "$runtime/display" ] && ls "$runtime"/wayland-? >/dev/null 2>&1 && break
  kill -0 "$sway_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$runtime/display" ]; then
  echo "skipped: Wayland tests: sway did not start in headless mode:"
  tail -5 "$runtime/sway.log"
  exit 0
fi
export XDG_RUNTIME_DIR=$runtime XDG_SESSION_TYPE=wayland
WAYLAND_DISPLAY=$(basename "$(ls "$runtime"/wayland-? | head -1)")
DISPLAY=$(cat "$runtime/display")
SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock | head -1)
export WAYLAND_DISPLAY DISPLAY SWAYSOCK
unset QT_QPA_PLATFORM
# A virtual keyboard that stays: XWayland takes up the seat's keyboard only while one
# exists, and would miss the keys of a wtype that comes and goes at once.
wtype -s 3600000 &
keeper_pid=$!
key() { wtype -k Shift_L; }  # a key that changes nothing in the main window
echo "sway $(sway --version | awk '{print $3}') on $WAYLAND_DISPLAY, XWayland on $DISPLAY"

# --- IDLEMON through the compositor: nothing for 3 s, one key, then nothing.
exec 3< <("$build/idlemon_probe" 7 2>&1)
read -r -t 10 line <&3
[ "$line" = installed ] || fail "idlemon_probe: $line"
installed=$(now_ms)
sleep 3
key_at=$(($(now_ms) - installed))
key
reloads=() behind=() others=()
while read -r -t 10 word ms n <&3 && [ "$word" != end ]; do
  case $word in
    reload) reloads+=("$ms") ;;
    behind) behind+=("$ms:$n") ;;
    *) others+=("$word $ms $n") ;;
  esac
done
exec 3<&-
[ ${#others[@]} -eq 0 ] || fail "IDLEMON: unexpected output: ${others[*]}"
if [ ${#reloads[@]} -eq 0 ]; then
  fail "IDLEMON: no reload after a wtype key"
else
  first=${reloads[0]}
  last=${reloads[-1]}
  echo "IDLEMON: wtype key at ${key_at} ms; first reload +$((first - key_at)) ms," \
    "reloads ${#reloads[@]}, last +$((last - key_at)) ms"
  [ "$first" -ge "$key_at" ] || fail "IDLEMON: reloaded at $first ms, before the key ($key_at ms)"
  [ $((first - key_at)) -le 500 ] || fail "IDLEMON: first reload $((first - key_at)) ms after the key"
  # About a second after the key the count is set a second behind, and nothing follows.
  if [ ${#behind[@]} -ne 1 ] || [ "${behind[0]#*:}" != 1 ]; then
    fail "IDLEMON: expected the count set 1 s behind once, got '${behind[*]}'"
  else
    idled=${behind[0]%%:*}
    echo "IDLEMON: count set to IdleDelay - 1 at +$((idled - key_at)) ms after the key"
    [ $((idled - key_at)) -ge 700 ] && [ $((idled - key_at)) -le 2000 ] ||
      fail "IDLEMON: count set behind $((idled - key_at)) ms after the key (about 1000 expected)"
    [ "$last" -lt "$idled" ] || fail "IDLEMON: reloaded at $last ms, after the idle notification"
  fi
fi

# --- The program on XWayland with the idle start, and the desktop's screen saver.
session_bus "" env -u XDG_RUNTIME_DIR
export DBUS_SESSION_BUS_ADDRESS=$bus_address
exec 4< <(exec /usr/bin/python3 tests/support/desktop_bus_standin.py 2>&1)
standin_pid=$!
read -r -t 10 line <&4
[ "$line" = ready ] || { fail "desktop bus stand-in: $line"; exit 1; }
inhibitions() {
  dbus-send --session --print-reply --dest=org.zolt.StandIn /org/zolt/StandIn \
    org.zolt.StandIn.Inhibitors | sed -n 's/^ *string "\(.*\)"$/\1/p' | paste -sd, -
}

printf '[Saver]\r\nMode=1\r\nStartDelay=30\r\n' >"$home/ZOLT.INI"
ZOLT_HOME=$home "$build/zolt" >"$runtime/zolt.log" 2>&1 &
zolt_pid=$!
window=""
for _ in $(seq 1 200); do
  window=$(xdotool search --all --onlyvisible --pid "$zolt_pid" --name 'Orbek for Windows' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { fail "the main window did not come up on XWayland"; cat "$runtime/zolt.log"; exit 1; }
[ "$(inhibitions)" = "不在表示の自動起動" ] || fail "saver hold with the idle start on: '$(inhibitions)'"

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
bar_window() {  # a mapped window of the program as large as the screen
  for w in $(xdotool search --all --onlyvisible --pid "$zolt_pid" 2>/dev/null); do
    xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: ${screen_w}x${screen_h}" &&
      { echo "$w"; return 0; }
  done
  return 1
}

sleep 1.5
typing_start=$(now_ms)
bar_while_typing=0
for i in $(seq 1 8); do  # 40 s of a key every 5 s: longer than the 30 s delay
  key
  last_key=$(now_ms)
  for _ in 1 2 3 4 5; do
    sleep 1
    bar_window >/dev/null && bar_while_typing=1
  done
done
[ "$bar_while_typing" = 0 ] || fail "the bar came up while a key was typed every 5 s"
echo "program: a key every 5 s for $((($(now_ms) - typing_start) / 1000)) s, bar shown meanwhile: $bar_while_typing"

bar=""
while [ $(($(now_ms) - last_key)) -lt 45000 ]; do
  bar=$(bar_window) && break
  sleep 0.2
done
idle_ms=$(($(now_ms) - last_key))
if [ -z "$bar" ]; then
  fail "no idle start within 45 s of the last key"
  kill -0 "$zolt_pid" 2>/dev/null && echo "  zolt still runs; its windows:" || echo "  zolt has ended"
  for w in $(xdotool search --all --onlyvisible --pid "$zolt_pid" 2>/dev/null); do
    echo "    $(xdotool getwindowname "$w" 2>/dev/null) $(xdotool getwindowgeometry "$w" 2>/dev/null | tr -s '\n' ' ')"
  done
  sed 's/^/  zolt: /' "$runtime/zolt.log"
else
  echo "program: idle start $idle_ms ms after the last wtype key (delay 30 s)"
  [ "$idle_ms" -ge 27000 ] && [ "$idle_ms" -le 36000 ] || fail "idle start after $idle_ms ms"
  # The compositor's view: the bar's XWayland window covers the whole output.
  covers=$(swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
tree = json.load(sys.stdin)
def nodes(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from nodes(c)
outputs = [n for n in nodes(tree) if n.get("type") == "output" and n.get("active")]
pid = int(sys.argv[1])
views = [n for n in nodes(tree) if n.get("pid") == pid and n.get("shell") == "xwayland"
         and n.get("visible")]
out = outputs[0]["rect"]
print(any(v["rect"]["x"] <= out["x"] and v["rect"]["y"] <= out["y"]
          and v["rect"]["width"] >= out["width"] and v["rect"]["height"] >= out["height"]
          for v in views))' "$zolt_pid")
  echo "program: bar ${screen_w}x${screen_h} on XWayland, covers the sway output: $covers"
  [ "$covers" = True ] || fail "the bar does not cover the output in sway's tree"
  [ "$(inhibitions)" = "不在表示の自動起動,不在表示中" ] || fail "saver holds with the bar up: '$(inhibitions)'"
  wtype x  # a character key ends the bar
  for _ in $(seq 1 50); do bar_window >/dev/null || break; sleep 0.2; done
  if bar_window >/dev/null; then
    fail "a wtype key did not end the bar"
  else
    [ "$(inhibitions)" = "不在表示の自動起動" ] || fail "saver hold after the bar: '$(inhibitions)'"
  fi
fi

kill -TERM "$zolt_pid"
wait "$zolt_pid"
status=$?
zolt_pid=""
[ "$status" = 0 ] || fail "the program ended with status $status"
[ -z "$(inhibitions)" ] || fail "saver holds after the program ended: '$(inhibitions)'"

# Started and left alone (no key at all): the idle start comes StartDelay after the start.
printf '[Saver]\r\nMode=1\r\nStartDelay=8\r\n' >"$home/ZOLT.INI"
started=$(now_ms)
ZOLT_HOME=$home "$build/zolt" >>"$runtime/zolt.log" 2>&1 &
zolt_pid=$!
bar=""
while [ $(($(now_ms) - started)) -lt 20000 ]; do
  bar=$(bar_window) && break
  sleep 0.2
done
idle_ms=$(($(now_ms) - started))
if [ -z "$bar" ]; then
  fail "no idle start within 20 s of the program start without any input"
else
  echo "program: idle start $idle_ms ms after the program start without any input (delay 8 s)"
  [ "$idle_ms" -ge 7000 ] && [ "$idle_ms" -le 13000 ] || fail "idle start after $idle_ms ms without input"
fi
kill -TERM "$zolt_pid"
wait "$zolt_pid"
zolt_pid=""

if [ "$failures" -gt 0 ]; then
  echo "Wayland tests: $failures failed"
  exit 1
fi
echo "Wayland tests passed"
