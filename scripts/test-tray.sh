#!/usr/bin/env bash
# The tray icon and the return notices on real desktop parts, each on its own Xvfb and a
# private session bus:
#   1. xfce4-panel with its systray plugin (a StatusNotifierItem host) and dunst: the icon is
#      registered, its tooltip gives the office, its D-Bus menu starts an absence with a
#      picked destination, a colleague whom another writer sets to 在席 gives exactly one
#      notice, and the notice's action opens the board;
#   2. tint2 under openbox (an XEmbed tray, no StatusNotifierItem host on the bus) and dunst, the presence
#      file on an sshfs mount: the icon is embedded, a right click opens its menu, and while
#      the share is silent (its SFTP server stopped) the program answers and tells nothing.
# Everything is started here and stopped when the script ends.
# Usage: scripts/test-tray.sh [BUILD_DIR]   (ZOLT_SHOTS=DIR keeps the screenshots)
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
menu=(/usr/bin/python3 "$PWD/scripts/lib/tray_menu.py")
work=$(mktemp -d /tmp/zolt-tray.XXXXXX)
pids=()
failed=()
mounted=""

cleanup() {
  local p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  [ -n "$mounted" ] && fusermount -u "$mounted" 2>/dev/null
  for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [ -z "${ZOLT_KEEP:-}" ] && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

ok() { echo "  ok   $1"; }
fail() { echo "  FAIL $1"; failed+=("$1"); }
# until SECONDS command...: true once command succeeds within that many seconds.
until_true() {
  local end=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $end ]; do "$@" >/dev/null 2>&1 && return 0; sleep 0.3; done
  return 1
}

# A display and a private bus of its own; sets DISPLAY and DBUS_SESSION_BUS_ADDRESS.
start_session() {
  local n=$((200 + RANDOM % 600))
  while [ -e "/tmp/.X${n}-lock" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
  pids+=($!)
  until_true 10 xdpyinfo || { echo "Xvfb did not start"; exit 1; }
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || exit 1
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  pids+=("${bus##*$'\n'}")
}

# The program directory with LAN operation on, handle "me", the presence file and one watch.
make_home() {  # make_home DIR PRESENCE_FILE
  mkdir -p "$1"
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
home, presence = sys.argv[1], sys.argv[2]
ini = ("[LAN]\r\nOperate=1\r\nHandleName=me\r\nFollowMeFile=%s\r\n[Watch]\r\nHandles=鈴木\r\n"
       "[Saver]\r\nMode=0\r\n" % presence)
open(home + "/ZOLT.INI", "wb").write(ini.encode("cp932"))
PY
}

# Another PC's writer: the presence file replaced whole (by rename) with these lines.
write_presence() {  # write_presence FILE LINE...
  /usr/bin/python3 - "$@" <<'PY'
import os, sys
path, lines = sys.argv[1], sys.argv[2:]
tmp = os.path.join(os.path.dirname(path), ".peer-write")
open(tmp, "wb").write("".join(l + "\r\n" for l in lines).encode("cp932"))
os.rename(tmp, path)
PY
}

has_line() {  # has_line FILE LINE
  /usr/bin/python3 -c 'import sys; sys.exit(0 if sys.argv[2] in open(sys.argv[1],"rb").read().decode("cp932").split("\r\n") else 1)' "$1" "$2"
}

notices() { dunstctl count history; }
notice_texts() {
  dunstctl history | /usr/bin/python3 -c 'import json,sys; print("\n".join(n["summary"]["data"] for n in json.load(sys.stdin)["data"][0]))'
}

start_zolt() {  # start_zolt HOME
  ZOLT_HOME=$1 LANG=ja_JP.UTF-8 "$build/zolt" >"$1/zolt.log" 2>&1 &
  pids+=($!)
  until_true 15 xdotool search --name '^Orbek for Windows$' || { fail "the program starts"; return 1; }
}

export NO_AT_BRIDGE=1 GTK_A11Y=none GIO_USE_VFS=local XDG_RUNTIME_DIR=$work/run
mkdir -p "$work/run" && chmod 700 "$work/run"
cat >"$work/dunstrc" <<'EOF2'
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
EOF2

echo "--- StatusNotifierItem: xfce4-panel (systray plugin), dunst"
start_session
mkdir -p "$work/cfg/xfce4/xfconf/xfce-perchannel-xml" "$work/share"
cp tests/fixtures/tray/xfce4-panel.xml "$work/cfg/xfce4/xfconf/xfce-perchannel-xml/"
XDG_CONFIG_HOME=$work/cfg xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
pids+=($!)
until_true 15 dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
  /StatusNotifierWatcher org.freedesktop.DBus.Peer.Ping || { fail "the panel's host starts"; }
dunst -conf "$work/dunstrc" >"$work/dunst.log" 2>&1 &
pids+=($!)
presence=$work/share/FOLLOWME.DAT
write_presence "$presence" "me:在席" "鈴木:食堂@14:30" "田中:退席" "佐藤:休止"
make_home "$work/home1" "$presence"
if start_zolt "$work/home1"; then
  if until_true 10 "${menu[@]}" items; then ok "the icon is registered with the host"; else fail "the icon is registered with the host"; fi
  tip=$("${menu[@]}" tooltip 2>&1)
  if grep -q "在席 1・外出 1・退席 1・休止 1" <<<"$tip" || until_true 12 sh -c "'${menu[0]}' '${menu[1]}' tooltip | grep -q '在席 1・外出 1・退席 1・休止 1'"; then
    ok "the tooltip gives the office in one line"
  else
    fail "the tooltip gives the office in one line ($tip)"
  fi
  "${menu[@]}" click "行先を選んでSTART/食堂"
  if until_true 10 has_line "$presence" "me:食堂"; then ok "the menu's destination starts the bar"; else fail "the menu's destination starts the bar"; fi
  "${menu[@]}" tooltip | grep -q "外出 食堂" && ok "the tooltip says the user is out" || fail "the tooltip says the user is out"
  sleep 1
  xdotool key space
  if until_true 10 has_line "$presence" "me:在席"; then ok "a key ends the bar"; else fail "a key ends the bar"; fi

  # The watch on 鈴木 took its baseline at the start; another PC now writes him back.
  write_presence "$presence" "me:在席" "鈴木:在席" "田中:退席" "佐藤:休止"
  if until_true 15 sh -c '[ "$(dunstctl count history)" -ge 1 ] || [ "$(dunstctl count displayed)" -ge 1 ]'; then
    sleep 11  # a second read of the same lines tells nothing more
    shown=$(( $(dunstctl count displayed) + $(dunstctl count history) ))
    text=$(dunstctl history; dunstctl count displayed)
    if [ "$shown" -eq 1 ]; then ok "exactly one notice"; else fail "exactly one notice (got $shown)"; fi
  else
    fail "a notice when the colleague is back"
  fi
  if "${menu[@]}" labels | grep -q "^知らせる相手/鈴木 \[enabled\]$"; then ok "the watch ended once it had told"; else fail "the watch ended once it had told"; fi
  dunstctl action 0
  if until_true 8 xdotool search --onlyvisible --name '^AGD$'; then ok "the notice's action opens the board"; else
    fail "the notice's action opens the board"
  fi
  [ -n "${ZOLT_SHOTS:-}" ] && mkdir -p "$ZOLT_SHOTS" && import -window root "$ZOLT_SHOTS/tray-sni.png"
  # No window manager here: the board gets the focus from xdotool itself.
  xdotool search --onlyvisible --name '^AGD$' windowfocus --sync key Escape 2>/dev/null
  until_true 5 sh -c '! xdotool search --onlyvisible --name "^AGD$"' || fail "Esc closes the board"
  "${menu[@]}" click "終了"
  if until_true 10 sh -c '! xdotool search --name "^Orbek for Windows$"'; then ok "終了 ends the program"; else fail "終了 ends the program"; fi
  has_line "$presence" "me:退席" && ok "the end wrote 退席" || fail "the end wrote 退席"
fi
echo "--- XEmbed: tint2, dunst, the presence file on sshfs"
start_session
dunst -conf "$work/dunstrc" >"$work/dunst2.log" 2>&1 &
pids+=($!)
# tint2 waits for a window manager before it shows its panel.
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
tint2 >"$work/tint2.log" 2>&1 &
pids+=($!)
mkdir -p "$work/server" "$work/mnt"
printf '#!/bin/sh\necho $$ >"%s"\nexec /usr/lib/openssh/sftp-server\n' "$work/sftp.pid" >"$work/fake-ssh"
chmod +x "$work/fake-ssh"
write_presence "$work/server/FOLLOWME.DAT" "me:在席" "鈴木:食堂"
if [ -e /dev/fuse ] && sshfs -o ssh_command="$work/fake-ssh",cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0 \
  x:"$work/server" "$work/mnt"; then
  mounted=$work/mnt
  pids+=("$(cat "$work/sftp.pid")")
  make_home "$work/home2" "$work/mnt/FOLLOWME.DAT"
  if start_zolt "$work/home2"; then
    icon=""
    # The icon's window as a child of the panel's window: "+X+Y" of it on the screen.
    find_icon() {
      icon=$(xwininfo -root -tree | /usr/bin/python3 -c '
import sys
panel = None
for line in sys.stdin:
    depth = len(line) - len(line.lstrip())
    if "(\"tint2\" " in line:
        panel = depth
    elif panel is not None and depth <= panel:
        panel = None
    elif panel is not None and "(\"zolt\" \"zolt\")" in line:
        print(line.split()[-1]); break')
      [ -n "$icon" ]
    }
    if until_true 10 find_icon; then ok "the icon is embedded in the XEmbed tray"; else fail "the icon is embedded in the XEmbed tray"; xwininfo -root -tree >"$work/tree.txt"; fi
    sleep 2  # the watch's first read of the share
    menu_opens() {
      local at x y
      at=$icon
      x=${at#+}; x=${x%%+*}; y=${at##*+}
      local before
      before=$(xdotool search --onlyvisible --class '^zolt$' | wc -l)
      xdotool mousemove $((x + 10)) $((y + 10)) click 3
      # The menu is a new window of the program's.
      until_true 3 sh -c "[ \$(xdotool search --onlyvisible --class '^zolt\$' | wc -l) -gt $before ]" || return 1
      [ -n "${ZOLT_SHOTS:-}" ] && import -window root "$ZOLT_SHOTS/tray-xembed.png"
      xdotool key Escape
      sleep 0.5
    }
    if [ -n "$icon" ] && menu_opens; then ok "a right click opens the menu"; else fail "a right click opens the menu"; fi
    kill -STOP "$(cat "$work/sftp.pid")"
    write_presence "$work/server/FOLLOWME.DAT" "me:在席" "鈴木:在席"
    sleep 22  # two reads fall due on the silent share
    if [ -n "$icon" ] && menu_opens; then ok "a silent share freezes nothing"; else fail "a silent share freezes nothing"; fi
    if [ "$(( $(dunstctl count displayed) + $(dunstctl count history) ))" -eq 0 ]; then ok "a silent share tells nothing"; else fail "a silent share tells nothing"; fi
    kill -CONT "$(cat "$work/sftp.pid")"
    if until_true 15 sh -c '[ "$(( $(dunstctl count displayed) + $(dunstctl count history) ))" -eq 1 ]'; then
      ok "the share back, the return is told once"
    else
      fail "the share back, the return is told once"
    fi
  fi
else
  echo "  skipped: no FUSE for sshfs"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "tray tests FAILED: ${failed[*]}"
  exit 1
fi
echo "tray tests passed"
