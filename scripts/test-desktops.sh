#!/usr/bin/env bash
# The tests on the real desktops of Debian's GNOME and KDE, run side by side:
#   gnome  mutter as a headless Wayland compositor with XWayland, an empty gnome-session on
#          private session and system buses, and gsd-screensaver-proxy, which turns the
#          program's org.freedesktop.ScreenSaver hold into a session idle inhibition; keys
#          through mutter's RemoteDesktop interface (tests/support/desktop_session_input.py);
#   shell  GNOME Shell headless in that session: Super while a password bar is up (the
#          overview must not open), with mutter's xwayland-allow-grabs off and on; with a
#          display manager's answer on the system bus (tests/support/display_manager_version.py)
#          and a 5 s idle delay, 25 s of the program's bar after START: no blank or lock, then
#          the shield 5 s after the key that ends the bar; a critical notification's banner
#          over the bar;
#   kde    kwin_wayland --virtual with XWayland (a copy of the binary without the
#          cap_sys_resource that a container refuses); keys through KWin's fake input
#          (tests/programs/kwin_fake_key, named by a .desktop file);
#   plasma plasmashell (with kactivitymanagerd, without which it loads no panel) on that
#          KWin: Meta takes the keyboard from a bar without a password, not from a password
#          bar, and then a key brings the prompt;
#   panel  mutter as the X11 window manager on Xvfb with a top panel (a dock window with a
#          strut, tests/programs/dock_panel);
#   monitors  KWin with two virtual outputs side by side and the panel on XWayland;
#   mate   mate-session with marco, mate-screensaver (blank and lock after a minute idle) and
#          mate-panel on Xvfb;
#   marco  marco on two RandR monitors of one Xvfb screen.
# On gnome and kde: the program with the idle start on (StartDelay 30) never starts the bar
# while a key comes every 5 s, starts it about 30 s after the last key although its own
# screen-saver hold is held, a character key ends it, and it starts once more while another
# client holds an inhibition too; with a top panel on XWayland, the bar is full-screen over the
# output. On panel: the bar is full-screen over the panel, which does not show in a screenshot.
# On monitors and marco: the bar window is full-screen over both. On mate: 90 s of bar
# without input and the saver stays off; a minute after the bar it starts.
# Each desktop runs as an unprivileged user in a mount namespace of its own (its own
# /tmp/.X11-unix), so that its X display and session sockets meet no other test's. Says
# "skipped" only where a compositor cannot start. Exits non-zero on a failure.
# Usage: scripts/test-desktops.sh [BUILD_DIR]   (default: build)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/lib/test-user.sh && source scripts/lib/xvfb.sh || exit 1
source_dir=$(pwd)
self=$(realpath "$0")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null; done
}

# until SECONDS command...: true once the command succeeds, polled every 0.1 s
until_true() {
  local end=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$end" ] || return 1
    sleep 0.1
  done
}

bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# A session bus of its own in the runtime directory.
start_session_bus() {
  session_bus "unix:path=$runtime/bus"
  pids+=("$bus_pid")
  export DBUS_SESSION_BUS_ADDRESS=$bus_address
}

# The X display that the compositor's XWayland opened in this namespace's /tmp/.X11-unix.
xwayland_display() {
  local socket
  socket=$(ls /tmp/.X11-unix/ 2>/dev/null | sed -n 's/^X\([0-9]*\)$/\1/p' | sort -n | head -1)
  [ -n "$socket" ] && DISPLAY=":$socket" xdpyinfo >/dev/null 2>&1 && echo ":$socket"
}

# WIDTHxHEIGHT+X+Y of a window on the screen, as the X server has it.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print w "x" h "+" x "+" y}'
}

# --- the program on a Wayland desktop, with the desktop's own input ----------------------
# Needs key, char (a character key), inhibit_other, uninhibit_other; saver_state prints what
# the session makes of the screen-saver holds (empty where the desktop does not tell).
program_cases() {
  # A top panel on the desktop's XWayland, as an X11 dock with a strut.
  local line
  start_tool panel "$build/dock_panel" 32
  read -r -t 10 line <&"$panel_out"
  [ "${line%% *}" = mapped ] || fail "$desktop: the dock panel did not map: $line"
  local home="$runtime/zolt"
  mkdir -p "$home"
  printf '[Saver]\r\nMode=1\r\nStartDelay=30\r\n' >"$home/ZOLT.INI"
  ZOLT_HOME=$home "$build/zolt" >"$runtime/zolt.log" 2>&1 &
  zolt_pid=$!
  pids+=("$zolt_pid")
  main_window() {
    xdotool search --all --onlyvisible --pid "$zolt_pid" --name 'Orbek for Windows' 2>/dev/null |
      grep -q .
  }
  if ! until_true 20 main_window; then
    fail "$desktop: the main window did not come up on XWayland"
    cat "$runtime/zolt.log"
    return
  fi
  local hold
  hold=$(saver_state)
  [ -z "$hold" ] || [ "$hold" = held ] || fail "$desktop: no saver hold with the idle start on ($hold)"

  local screen_w screen_h
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  bar_window() {  # a mapped full-screen window of the program that covers the screen
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$zolt_pid" 2>/dev/null); do
      [ "$(window_geometry "$w")" = "${screen_w}x${screen_h}+0+0" ] &&
        xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && return 0
    done
    return 1
  }
  bar_anywhere() {  # a mapped window of the program larger than the main window
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$zolt_pid" 2>/dev/null); do
      xdotool getwindowgeometry "$w" 2>/dev/null |
        awk '/Geometry:/ {split($2, s, "x"); exit !(s[1] > 900 && s[2] > 500)}' && return 0
    done
    return 1
  }

  # A key every 5 s for 35 s, longer than the delay: the bar stays off.
  local shown_while_typing=0 last_key i
  for i in $(seq 1 7); do
    key
    last_key=$(now_ms)
    for _ in 1 2 3 4 5; do
      sleep 1
      bar_anywhere && shown_while_typing=1
    done
  done
  [ "$shown_while_typing" = 0 ] || fail "$desktop: the bar came up while a key was typed every 5 s"

  # While the user is away the idle source sleeps: a second after the last key it has said
  # "idle" and waits for the next input (no polling).
  idle_source_wakeups() {
    local task
    for task in /proc/"$zolt_pid"/task/*; do
      [ "$(cat "$task/comm" 2>/dev/null)" = idlemon ] || continue
      awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}' "$task/status"
      return
    done
    echo none
  }
  sleep 3
  local woken_before woken_after
  woken_before=$(idle_source_wakeups)
  sleep 10
  woken_after=$(idle_source_wakeups)
  if [ "$woken_before" = none ] || [ "$woken_after" = none ]; then
    fail "$desktop: the program has no idlemon thread"
  else
    echo "$desktop: the idle source woke $((woken_after - woken_before)) times in 10 s while the user was away"
    [ $((woken_after - woken_before)) -le 2 ] || fail "$desktop: the idle source polls while the user is away"
  fi

  # idle_start WHAT: waits for the bar after the last key and ends it with a character key.
  idle_start() {
    local what=$1 idle_ms
    if ! until_true 50 bar_anywhere; then
      fail "$desktop: no idle start within 50 s of the last key ($what)"
      return 1
    fi
    idle_ms=$(($(now_ms) - last_key))
    echo "$desktop: idle start $idle_ms ms after the last key ($what, delay 30 s)"
    [ "$idle_ms" -ge 27000 ] && [ "$idle_ms" -le 36000 ] ||
      fail "$desktop: idle start after $idle_ms ms ($what)"
    sleep 1  # the window manager's full-screen state
    if bar_window; then
      echo "$desktop: the bar is full-screen over the ${screen_w}x${screen_h} output and the panel"
    else
      fail "$desktop: the bar is not full-screen over the ${screen_w}x${screen_h} output:" \
        "$(for w in $(xdotool search --all --onlyvisible --pid "$zolt_pid"); do
          echo -n "$(window_geometry "$w") $(xprop -id "$w" _NET_WM_STATE | cut -d= -f2); "
        done)"
    fi
    char
    until_true 10 eval '! bar_anywhere' || { fail "$desktop: a character key did not end the bar"; return 1; }
  }
  idle_start "the program's own saver hold" || return
  inhibit_other
  hold=$(saver_state)
  [ -z "$hold" ] || [ "$hold" = held ] || fail "$desktop: no inhibition with another client's hold ($hold)"
  key
  last_key=$(now_ms)
  idle_start "another client's hold as well"
  uninhibit_other

  kill -TERM "$zolt_pid"
  wait "$zolt_pid"
  local status=$?
  [ "$status" = 0 ] || fail "$desktop: the program ended with status $status"
  hold=$(saver_state)
  [ -z "$hold" ] || [ "$hold" = free ] || fail "$desktop: a saver hold is left after the program ($hold)"

  # Started and left alone (no key at all): the idle start comes StartDelay after the start.
  printf '[Saver]\r\nMode=1\r\nStartDelay=8\r\n' >"$home/ZOLT.INI"
  local started idle_ms
  started=$(now_ms)
  ZOLT_HOME=$home "$build/zolt" >>"$runtime/zolt.log" 2>&1 &
  zolt_pid=$!
  pids+=("$zolt_pid")
  if until_true 20 bar_anywhere; then
    idle_ms=$(($(now_ms) - started))
    echo "$desktop: idle start $idle_ms ms after the program start without any input (delay 8 s)"
    [ "$idle_ms" -ge 7000 ] && [ "$idle_ms" -le 13000 ] ||
      fail "$desktop: idle start after $idle_ms ms without any input"
  else
    fail "$desktop: no idle start within 20 s of the program start without any input"
  fi
  kill -TERM "$zolt_pid"
  wait "$zolt_pid"
}

# start_tool NAME command...: runs a line tool in the background on two pipes, NAME_in (its
# standard input) and NAME_out (its output), descriptors held in those variables.
start_tool() {
  local name=$1 in out
  shift
  mkfifo "$runtime/$name.in" "$runtime/$name.out"
  "$@" <"$runtime/$name.in" >"$runtime/$name.out" 2>&1 &
  pids+=($!)
  exec {in}>"$runtime/$name.in" {out}<"$runtime/$name.out"
  printf -v "${name}_in" %s "$in"
  printf -v "${name}_out" %s "$out"
}

# tell NAME COMMAND: sends a command to a line tool; prints what follows its "ok".
tell() {
  local in=${1}_in out=${1}_out answer
  echo "$2" >&"${!in}"
  read -r -t 10 answer <&"${!out}" || answer="no answer"
  case $answer in
    ok*) echo "${answer#ok}" | sed 's/^ //' ;;
    *) echo "FAILED: $2: $answer" >&2; return 1 ;;
  esac
}

# start_gnome COMPOSITOR: the compositor (mutter or gnome-shell) headless on one 1280x720
# virtual monitor with XWayland, an empty gnome-session on private buses, gsd-screensaver-proxy
# and the RemoteDesktop input (tool "input"); the key functions of program_cases.
start_gnome() {
  cat >"$runtime/system.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$runtime/system_bus</listen>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
CONFIG
  local pid
  pid=$(dbus-daemon --config-file="$runtime/system.conf" --fork --print-pid=1)
  pids+=("$pid")
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$runtime/system_bus
  start_session_bus
  mkdir -p "$runtime/share/gnome-session/sessions" "$runtime/autostart"
  printf '[GNOME Session]\nName=zolt\nRequiredComponents=\n' \
    >"$runtime/share/gnome-session/sessions/zolt.session"

  "$1" --headless --wayland --virtual-monitor 1280x720 >"$runtime/$1.log" 2>&1 &
  pids+=($!)
  # XWayland admits the holders of mutter's authority file.
  if ! until_true 30 eval 'ls "$runtime"/wayland-? "$runtime"/.mutter-Xwaylandauth.* >/dev/null 2>&1 &&
      XAUTHORITY=$(ls "$runtime"/.mutter-Xwaylandauth.* | head -1) xwayland_display >/dev/null'; then
    echo "skipped: $desktop: $1 did not start in headless mode:"
    tail -5 "$runtime/$1.log"
    return 1
  fi
  WAYLAND_DISPLAY=$(basename "$(ls "$runtime"/wayland-? | head -1)")
  XAUTHORITY=$(ls "$runtime"/.mutter-Xwaylandauth.* | head -1)
  export WAYLAND_DISPLAY XAUTHORITY
  DISPLAY=$(xwayland_display)
  export DISPLAY
  XDG_DATA_DIRS=$runtime/share:/usr/share /usr/libexec/gnome-session-binary --builtin \
    --session=zolt --autostart="$runtime/autostart" >"$runtime/gnome-session.log" 2>&1 &
  pids+=($!)
  until_true 20 bus_has org.gnome.SessionManager ||
    { fail "$desktop: gnome-session did not start"; tail -5 "$runtime/gnome-session.log"; return 1; }
  /usr/libexec/gsd-screensaver-proxy >"$runtime/gsd.log" 2>&1 &
  pids+=($!)
  until_true 20 bus_has org.freedesktop.ScreenSaver ||
    { fail "$desktop: gsd-screensaver-proxy did not start"; tail -5 "$runtime/gsd.log"; return 1; }
  start_tool input /usr/bin/python3 "$source_dir/tests/support/desktop_session_input.py" gnome
  local line
  read -r -t 10 line <&"$input_out"
  [ "$line" = ready ] || { fail "$desktop: the RemoteDesktop session: $line"; return 1; }
  echo "$desktop: $("$1" --version | head -1), gnome-session $(/usr/libexec/gnome-session-binary --version | awk '{print $2}') on $WAYLAND_DISPLAY, XWayland on $DISPLAY"

  key() { tell input key >/dev/null; }
  char() { tell input char >/dev/null; }
  inhibit_other() { tell input inhibit >/dev/null; }
  uninhibit_other() { tell input uninhibit >/dev/null; }
  saver_state() {  # the session's idle inhibition (InhibitedActions bit 8)
    local actions
    actions=$(tell input inhibited) || { echo "unknown"; return; }
    if [ $((actions & 8)) -ne 0 ]; then echo held; else echo free; fi
  }
}

case_gnome() {
  start_gnome mutter && program_cases
}

# password_bar_keys WHAT DESKTOP_KEY OPENED: a password bar (BarShow), the desktop's key
# (DESKTOP_KEY), then, after OPENED has told whether the desktop opened its own view over the
# bar, a character key, which must bring the password prompt; prints "opened" or "held".
password_bar_keys() {
  local what=$1 line window prompt=0 opened
  start_tool bar env QT_QPA_PLATFORM=xcb "$build/BarShow" --pwreq --password zolt --seconds 12
  read -r -t 15 line <&"$bar_out"
  [ "${line%% *}" = shown ] || { fail "$desktop: BarShow: $line"; return 1; }
  window=$(printf '%d' "${line#shown }")
  sleep 2
  $2
  sleep 1.5
  if $3; then opened=opened; else opened=held; fi
  char
  prompt_up() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$(xdotool getwindowpid "$window")" 2>/dev/null); do
      [ "$w" != "$window" ] && return 0
    done
    return 1
  }
  until_true 3 prompt_up && prompt=1
  echo "$desktop: $what: the desktop's own view $opened over the password bar; prompt after a key: $prompt"
  [ "$prompt" = 1 ] || fail "$desktop: $what: a key after the desktop's key brought no password prompt"
  read -r -t 15 line <&"$bar_out"
  exec {bar_in}>&- {bar_out}<&-
  rm -f "$runtime/bar.in" "$runtime/bar.out"
  echo "$opened" >"$runtime/opened"
}

# GNOME Shell itself, headless, in the gnome case's session: Super while a password bar is up
# must not open the overview, with mutter's xwayland-allow-grabs as it comes and as a user may
# set it.
case_shell() {
  # dconf-service, started by the bus, keeps the settings where XDG_CONFIG_HOME says.
  export XDG_CONFIG_HOME=$runtime/config NO_AT_BRIDGE=1
  start_gnome gnome_shell_with_display_manager || return
  overview() { [ "$(tell input overview)" = 1 ]; }
  # The shell opens with the overview shown; Super closes it.
  sleep 3
  if overview; then tell input super >/dev/null; fi
  until_true 10 eval '! overview' || { fail "shell: the overview does not close"; return; }
  local opened
  password_bar_keys "without xwayland-allow-grabs" "tell input super" overview
  [ "$(cat "$runtime/opened")" = held ] ||
    fail "shell: Super opened the overview over the password bar"
  if overview; then tell input super >/dev/null; until_true 5 eval '! overview'; fi
  gsettings set org.gnome.mutter.wayland xwayland-allow-grabs true ||
    { fail "shell: xwayland-allow-grabs cannot be set (dconf)"; return; }
  sleep 1
  password_bar_keys "with xwayland-allow-grabs" "tell input super" overview
  [ "$(cat "$runtime/opened")" = held ] ||
    fail "shell: with xwayland-allow-grabs set, Super opened the overview over the password bar"
  shield_over_bar
}

# gnome-shell for start_gnome, once a display manager answers on the system bus that
# start_gnome made: GNOME Shell builds its screen shield only when one answers, and asks once,
# at its start. The stand-in ends with that bus.
gnome_shell_with_display_manager() {
  [ "$1" = --version ] && exec gnome-shell --version
  /usr/bin/python3 "$source_dir/tests/support/display_manager_version.py" </dev/null \
    >"$runtime/display-manager.log" 2>&1 &
  until_true 10 grep -q '^ready' "$runtime/display-manager.log" ||
    { cat "$runtime/display-manager.log"; exit 1; }
  exec gnome-shell "$@"
}

# The program's bar, started with START, against GNOME Shell's blank and lock after a short
# idle delay: the shield stays off over the bar, a key ends the bar, and then (the control:
# this session can blank and lock) the shield comes one delay later (the headless shell draws
# no fade). Also a critical notification of another program while the bar is up.
shield_over_bar() {
  local delay=5 hold=25
  shield() { [ "$(tell input shield)" = 1 ]; }
  local home=$runtime/zolt-shield main
  mkdir -p "$home"
  printf '[Saver]\r\nMode=0\r\n' >"$home/ZOLT.INI"  # no idle start: the bar's own hold alone
  ZOLT_HOME=$home "$build/zolt" >"$runtime/zolt.log" 2>&1 &
  zolt_pid=$!
  pids+=("$zolt_pid")
  main_window() {
    main=$(xdotool search --all --onlyvisible --pid "$zolt_pid" --name 'Orbek for Windows' 2>/dev/null | head -1)
    [ -n "$main" ]
  }
  until_true 20 main_window || { fail "shell: the main window did not come up"; cat "$runtime/zolt.log"; return; }
  bar_up() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$zolt_pid" 2>/dev/null); do
      [ "$(window_geometry "$w")" = 1280x720+0+0 ] && return 0
    done
    return 1
  }
  key  # the user is at the desk as the delay becomes short
  gsettings set org.gnome.desktop.screensaver lock-enabled true &&
    gsettings set org.gnome.desktop.screensaver lock-delay 0 &&
    gsettings set org.gnome.desktop.session idle-delay "$delay" ||
    { fail "shell: the idle and lock settings cannot be set (dconf)"; return; }
  shield && { fail "shell: the shield is up before the bar"; return; }
  key  # the user's last input: XTEST clicks into XWayland are none for mutter
  local last_key
  last_key=$(now_ms)
  xdotool mousemove --window "$main" 182 62 click 1  # START
  until_true 5 bar_up || { fail "shell: START did not bring the bar"; return; }
  echo "shell: the bar up $(($(now_ms) - last_key)) ms after the last key (idle delay ${delay} s, lock-delay 0)"
  local shielded=0 looks=0 held
  held=$(saver_state)
  # The shell shows a critical notification over full-screen windows; no window can keep it
  # away. Its banner is red: thousands of pixels, against the few of the bar clock's colon.
  sleep 3
  tell input notify >/dev/null || fail "shell: no critical notification"
  sleep 2
  local banner
  if tell input "screenshot $runtime/notice.png" >/dev/null; then
    banner=$(convert "$runtime/notice.png" -fx 'r>0.5&&g<0.15&&b<0.15' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
    echo "shell: a critical notification over the bar: ${banner:-no} red banner pixels in the shell's screenshot"
    [ "${banner:-0}" -gt 5000 ] || fail "shell: the critical notification's banner does not show over the bar"
  else
    fail "shell: no screenshot from GNOME Shell"
  fi
  while [ $(($(now_ms) - last_key)) -lt $((hold * 1000)) ]; do
    sleep 1
    looks=$((looks + 1))
    shield && shielded=$((shielded + 1))
  done
  echo "shell: $hold s of bar without input: the shield up in $shielded of $looks looks, the session's idle hold $held"
  [ "$shielded" = 0 ] || fail "shell: GNOME Shell's shield came over the bar"
  [ "$held" = held ] || fail "shell: no idle inhibition while the bar is up ($held)"
  bar_up || fail "shell: the bar is gone after $hold s without input"
  char
  last_key=$(now_ms)
  until_true 10 eval '! bar_up' || { fail "shell: a key did not end the bar"; return; }
  if until_true $((delay + 25)) shield; then
    echo "shell: control: the shield came $(($(now_ms) - last_key)) ms after the key that ended the bar"
  else
    fail "shell: the shield did not come within $((delay + 25)) s after the bar (a hold left?)"
  fi
  kill -TERM "$zolt_pid"
  wait "$zolt_pid"
}

# start_kwin OUTPUTS: KWin with that many virtual 1280x720 outputs side by side, and XWayland.
start_kwin() {
  cp /usr/bin/kwin_wayland "$runtime/kwin_wayland"  # a copy carries no file capabilities
  "$runtime/kwin_wayland" --virtual --xwayland --width 1280 --height 720 --output-count "$1" \
    --socket wayland-zolt >"$runtime/kwin.log" 2>&1 &
  pids+=($!)
  if ! until_true 30 eval '[ -S "$runtime/wayland-zolt" ] && xwayland_display >/dev/null'; then
    echo "skipped: $desktop: kwin_wayland did not start with virtual outputs:"
    tail -5 "$runtime/kwin.log"
    return 1
  fi
  export WAYLAND_DISPLAY=wayland-zolt
  DISPLAY=$(xwayland_display)
  export DISPLAY
}

# KWin on one output with XWayland, on a session bus of its own, and its keys through KWin's
# fake input (tests/programs/kwin_fake_key): key and char send them.
start_kwin_with_keys() {
  start_session_bus
  export XDG_DATA_HOME=$runtime/data XDG_CONFIG_HOME=$runtime/config XDG_CACHE_HOME=$runtime/cache
  # KWin offers its fake input only to a program that a .desktop file names.
  mkdir -p "$XDG_DATA_HOME/applications"
  printf '[Desktop Entry]\nType=Application\nName=kwin_fake_key\nExec=%s\nNoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n' \
    "$build/kwin_fake_key" >"$XDG_DATA_HOME/applications/kwin_fake_key.desktop"
  start_kwin 1 || return 1
  start_tool input "$build/kwin_fake_key"
  local line
  read -r -t 10 line <&"$input_out"
  [ "$line" = ready ] || { fail "$desktop: KWin's fake input: $line"; return 1; }
  key() { tell input key >/dev/null; }
  char() { tell input char >/dev/null; }
}

case_kde() {
  start_kwin_with_keys || return
  local line
  start_tool other /usr/bin/python3 "$source_dir/tests/support/desktop_session_input.py" saver
  read -r -t 10 line <&"$other_out"
  [ "$line" = ready ] || { fail "kde: org.freedesktop.ScreenSaver: $line"; return; }
  echo "kde: $("$runtime/kwin_wayland" --version 2>/dev/null | head -1) on $WAYLAND_DISPLAY, XWayland on $DISPLAY"

  inhibit_other() { tell other inhibit >/dev/null; }
  uninhibit_other() { tell other uninhibit >/dev/null; }
  saver_state() { :; }  # KWin's screen saver does not list its holds
  program_cases
}

# The control of the Meta test: a bar without a password takes no measures for the keyboard;
# Meta must take it to the launcher there, or the password case tells nothing.
plasma_meta_control() {
  local line window
  start_tool control env QT_QPA_PLATFORM=xcb "$build/BarShow" --seconds 6
  read -r -t 15 line <&"$control_out"
  [ "${line%% *}" = shown ] || { fail "plasma: BarShow: $line"; return; }
  window=$(printf '%d' "${line#shown }")
  sleep 2
  meta
  sleep 1.5
  bar_lost_focus || fail "plasma: Meta did not take the keyboard from a bar without a password"
  meta
  read -r -t 15 line <&"$control_out"
  exec {control_in}>&- {control_out}<&-
}

# plasmashell with its default panel on the kde case's KWin: Meta while a password bar is up
# (KWin gives it to the panel's launcher), then a key must bring the password prompt.
case_plasma() {
  start_kwin_with_keys || return
  # plasmashell loads no shell (no panel, no launcher) without the activity manager.
  QT_QPA_PLATFORM=wayland /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >"$runtime/kactivitymanagerd.log" 2>&1 &
  pids+=($!)
  until_true 20 bus_has org.kde.ActivityManager ||
    { fail "plasma: kactivitymanagerd did not start"; tail -5 "$runtime/kactivitymanagerd.log"; return; }
  QT_QPA_PLATFORM=wayland plasmashell --no-respawn >"$runtime/plasmashell.log" 2>&1 &
  pids+=($!)
  until_true 30 bus_has org.kde.plasmashell ||
    { fail "plasma: plasmashell did not start"; tail -5 "$runtime/plasmashell.log"; return; }
  sleep 5  # the panel and its launcher load
  if grep -q 'Aborting shell load' "$runtime/plasmashell.log"; then
    fail "plasma: plasmashell loaded no panel: $(grep -A1 'Aborting shell load' "$runtime/plasmashell.log")"
    return
  fi
  echo "plasma: $(plasmashell --version 2>/dev/null) on $("$runtime/kwin_wayland" --version 2>/dev/null | head -1)"
  meta() { tell input meta >/dev/null; }
  # A Wayland window of the desktop (the launcher) has the keyboard: XWayland's focus leaves the bar.
  bar_lost_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; }
  plasma_meta_control
  password_bar_keys "Meta" meta bar_lost_focus
}

# full_screen_bar WHERE GEOMETRY SECONDS [PREFIX...]: a bar alone (BarShow, for SECONDS, run
# through PREFIX), whose window must be full-screen at GEOMETRY (WHERE says what that covers).
# The caller reads the bar's last line (its end) from bar_out.
full_screen_bar() {
  local where=$1 expected=$2 seconds=$3 line geometry bar_id
  shift 3
  start_tool bar "$@" "$build/BarShow" --dest "食堂" --seconds "$seconds"
  read -r -t 15 line <&"$bar_out"
  [ "${line%% *}" = shown ] || { fail "$desktop: BarShow: $line"; return 1; }
  bar_id=${line#shown }
  sleep 2
  geometry=$(window_geometry "$bar_id")
  echo "$desktop: the bar window at $geometry"
  [ "$geometry" = "$expected" ] || fail "$desktop: the bar window at $geometry, not over $where"
  xprop -id "$bar_id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "$desktop: the bar window is not full-screen: $(xprop -id "$bar_id" _NET_WM_STATE)"
}

case_panel() {
  start_session_bus
  local started
  start_xvfb 1280x720 "$runtime/xvfb.log"
  started=$?
  pids+=("$xvfb_pid")
  [ "$started" = 0 ] || { echo "skipped: panel: Xvfb did not start"; return; }
  start_window_manager 20 "$runtime/mutter.log" mutter --x11 --replace
  started=$?
  pids+=("$wm_pid")
  [ "$started" = 0 ] ||
    { echo "skipped: panel: mutter did not start as the X11 window manager:"; tail -5 "$runtime/mutter.log"; return; }
  start_tool panel "$build/dock_panel" 32
  local line
  read -r -t 10 line <&"$panel_out"
  [ "${line%% *}" = mapped ] || { fail "panel: the dock did not map: $line"; return; }
  workarea() { xprop -root _NET_WORKAREA | grep -q ' = 0, 32, 1280, 688'; }
  until_true 10 workarea || fail "panel: the work area does not leave out the panel: $(xprop -root _NET_WORKAREA)"
  echo "panel: $(mutter --version | head -1) as the X11 window manager on $DISPLAY, work area $(xprop -root _NET_WORKAREA | cut -d= -f2)"

  full_screen_bar "the whole screen" 1280x720+0+0 6 || return
  import -window root "$runtime/shot.png" 2>/dev/null
  local red
  red=$(convert "$runtime/shot.png" -crop 1280x32+0+0 +repage -fx 'r>0.9&&g<0.1&&b<0.1' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
  echo "panel: red panel pixels in the screenshot's top 32 rows: ${red:-none}"
  [ "${red:-x}" = 0 ] || fail "panel: the panel shows over the bar ($red red pixels)"
  read -r -t 10 line <&"$bar_out"
}

case_monitors() {
  start_session_bus
  export XDG_DATA_HOME=$runtime/data XDG_CONFIG_HOME=$runtime/config XDG_CACHE_HOME=$runtime/cache
  start_kwin 2 || return
  local line
  start_tool panel "$build/dock_panel" 32
  read -r -t 10 line <&"$panel_out"
  [ "${line%% *}" = mapped ] || { fail "monitors: the dock panel did not map: $line"; return; }
  echo "monitors: KWin with two outputs, XWayland on $DISPLAY:" \
    "$(xrandr --listmonitors | tail -n +2 | awk '{print $3}' | sed 's|/[-0-9]*||g' | paste -sd' ' -)"
  full_screen_bar "both outputs" 2560x720+0+0 5 env QT_QPA_PLATFORM=xcb || return
  read -r -t 10 line <&"$bar_out"
}

# marco on one wide Xvfb screen split into two RandR monitors.
case_marco() {
  start_session_bus
  local started
  start_xvfb 2048x768 "$runtime/xvfb.log"
  started=$?
  pids+=("$xvfb_pid")
  [ "$started" = 0 ] || { echo "skipped: marco: Xvfb did not start"; return; }
  xrandr --setmonitor LEFT 1024/270x768/200+0+0 screen >/dev/null &&
    xrandr --setmonitor RIGHT 1024/270x768/200+1024+0 none >/dev/null ||
    { fail "marco: the two monitors cannot be set"; return; }
  start_window_manager 20 "$runtime/wm.log" "${ZOLT_TEST_WM:-marco}" --replace
  started=$?
  pids+=("$wm_pid")
  [ "$started" = 0 ] || { fail "marco: the window manager did not start"; tail -5 "$runtime/wm.log"; return; }
  echo "marco: $("${ZOLT_TEST_WM:-marco}" --version 2>/dev/null | head -1) on $DISPLAY:" \
    "$(xrandr --listmonitors | tail -n +2 | awk '{print $3}' | sed 's|/[-0-9]*||g' | paste -sd' ' -)"
  local line
  full_screen_bar "both monitors" 2048x768+0+0 5 || return
  read -r -t 10 line <&"$bar_out"
}

# MATE's session on Xvfb: mate-session with marco, mate-screensaver (blank and lock after one
# minute of idle time, the shortest its setting allows) and mate-panel. MATE offers no
# org.freedesktop.ScreenSaver: the screen saver starts when the session manager marks the
# session idle, so the bar holds the session manager's idle inhibition.
case_mate() {
  # dconf-service, started by the bus, keeps the settings where XDG_CONFIG_HOME says.
  export XDG_CONFIG_HOME=$runtime/config XDG_CONFIG_DIRS=$runtime/xdg NO_AT_BRIDGE=1 GTK_A11Y=none
  start_session_bus
  # The session's autostart is the screen saver alone; the menus are the system's.
  mkdir -p "$runtime/xdg/autostart"
  cp /etc/xdg/autostart/mate-screensaver.desktop "$runtime/xdg/autostart/"
  ln -s /etc/xdg/menus "$runtime/xdg/menus"
  local started
  start_xvfb 1280x720 "$runtime/xvfb.log"
  started=$?
  pids+=("$xvfb_pid")
  [ "$started" = 0 ] || { echo "skipped: mate: Xvfb did not start"; return; }
  gsettings set org.mate.session required-components-list "['windowmanager']" &&
    gsettings set org.mate.session idle-delay 1 &&
    gsettings set org.mate.screensaver idle-activation-enabled true &&
    gsettings set org.mate.screensaver lock-enabled true &&
    gsettings set org.mate.screensaver lock-delay 0 ||
    { fail "mate: the session's settings cannot be written (dconf)"; return; }
  mate-session >"$runtime/mate-session.log" 2>&1 &
  pids+=($!)
  until_true 30 bus_has org.mate.ScreenSaver && until_true 10 x_window_manager_up ||
    { fail "mate: mate-session did not start marco and mate-screensaver"; tail -5 "$runtime/mate-session.log"; return; }
  # mate-panel outside the session's required components, which wait 30 s for its registration.
  mate-panel >"$runtime/mate-panel.log" 2>&1 &
  pids+=($!)
  saver_active() { mate-screensaver-command -q 2>/dev/null | grep -q 'is active'; }
  echo "mate: $(mate-session --version 2>/dev/null), $(mate-screensaver --version 2>/dev/null)," \
    "$(marco --version 2>/dev/null | head -1), mate-panel on $DISPLAY"

  # 90 s of bar with no input: half as long again as the saver's 60 s.
  xdotool key shift
  start_tool bar "$build/BarShow" --dest "食堂" --seconds 93
  local line
  read -r -t 15 line <&"$bar_out"
  [ "${line%% *}" = shown ] || { fail "mate: BarShow: $line"; return; }
  local start blanked=0 looks=0 lit
  start=$(now_ms)
  while [ $(($(now_ms) - start)) -lt 90000 ]; do
    sleep 2
    looks=$((looks + 1))
    saver_active && blanked=$((blanked + 1))
  done
  import -window root "$runtime/shot.png" 2>/dev/null
  lit=$(convert "$runtime/shot.png" -fx 'r+g+b>0.3' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
  echo "mate: after 90 s of bar the saver was active in $blanked of $looks looks, $lit lit pixels on the screen"
  [ "$blanked" = 0 ] || fail "mate: mate-screensaver blanked the screen over the bar"
  [ "${lit:-0}" -gt 1000 ] || fail "mate: the screen is dark over the bar ($lit lit pixels)"
  read -r -t 10 line <&"$bar_out"

  # Once the bar is gone its hold is released: the saver starts after a minute of idle time.
  local ended
  ended=$(now_ms)
  if until_true 80 saver_active; then
    echo "mate: the saver started $(($(now_ms) - ended)) ms after the bar ended"
  else
    fail "mate: the saver did not start within 80 s after the bar (a hold left?)"
  fi
}

run_case() {
  desktop=$1
  build=$2
  runtime=$3
  mkdir -p "$HOME"
  trap cleanup EXIT
  trap 'exit 130' INT TERM HUP
  "case_$desktop"
  [ "$failures" -eq 0 ]
}

if [ "${1:-}" = --case ]; then
  run_case "$2" "$3" "$4"
  exit
fi

build=$(realpath "${1:-build}")
for tool in mutter gnome-shell kwin_wayland plasmashell mate-session marco mate-screensaver mate-panel gsettings Xwayland Xvfb dbus-daemon dbus-send xdotool xwininfo xprop xdpyinfo xrandr \
  import convert; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/setup-deps.sh)"; exit 1; }
done
for file in zolt BarShow kwin_fake_key dock_panel; do
  [ -x "$build/$file" ] || { echo "FAILED: $build/$file is not built"; exit 1; }
done

# mutter refuses root; each desktop gets the tests' own user and, where we may, a mount
# namespace with its own X socket directory.
test_user zolt-wayland
namespace=()
if [ ${#as_user[@]} -gt 0 ]; then
  mkdir -p -m 1777 /tmp/.X11-unix /tmp/.ICE-unix
  if unshare --mount true 2>/dev/null; then
    namespace=(unshare --mount --propagation private sh -c
      'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && mount -t tmpfs -o mode=1777 tmpfs /tmp/.ICE-unix && exec "$@"' sh)
  fi
fi

# The tests' user may not reach the caller's tree (a clone in a private temporary directory):
# it runs a copy of what the cases use.
base=""
if [ ${#as_user[@]} -gt 0 ]; then
  base=$(shared_dir /tmp/zolt-desktops.XXXXXX)
  copy_for_user "$base/scripts" "$self"
  copy_for_user "$base/scripts/lib" "$source_dir"/scripts/lib/*.sh
  copy_for_user "$base/tests/support" "$source_dir/tests/support/desktop_session_input.py" \
    "$source_dir/tests/support/display_manager_version.py"
  optional=()
  for file in mrbl_r8.bmp help; do [ -e "$build/$file" ] && optional+=("$build/$file"); done
  copy_for_user "$base/build" "$build"/{zolt,BarShow,kwin_fake_key,dock_panel} "$build"/libidlemon.so* \
    "${optional[@]}"
  self=$base/scripts/$(basename "$self")
  build=$base/build
fi

runtimes=() case_pids=()
for desktop in ${ZOLT_DESKTOPS:-gnome shell kde plasma panel monitors mate marco}; do
  runtime=$(mktemp -d "/tmp/zolt-desktop-$desktop.XXXXXX")
  private_dir "$runtime"
  runtimes+=("$runtime")
  user_session "$runtime/home" "$runtime" LANG=C.UTF-8
  "${namespace[@]}" "${session[@]}" bash "$self" --case "$desktop" "$build" "$runtime" >"$runtime.log" 2>&1 &
  case_pids+=($!)
done
trap 'kill "${case_pids[@]}" 2>/dev/null; wait; rm -rf "${runtimes[@]}" "${runtimes[@]/%/.log}"; exit 130' INT TERM HUP
for i in "${!case_pids[@]}"; do
  wait "${case_pids[i]}" || failures=$((failures + 1))
  cat "${runtimes[i]}.log"
  rm -rf "${runtimes[i]}" "${runtimes[i]}.log"
done

[ -n "$base" ] && rm -rf "$base"
if [ "$failures" -gt 0 ]; then
  echo "desktop tests: failures on $failures desktop(s)"
  exit 1
fi
echo "desktop tests passed"
