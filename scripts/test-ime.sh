#!/usr/bin/env bash
# Japanese through the desktop's input methods: ibus with ibus-mozc, then fcitx5 with
# fcitx5-mozc (its Qt 6 frontend), each on a private Xvfb server and a private session bus, as
# an unprivileged user (mozc_server refuses root), with real keys from xdotool converted by
# mozc. The program's own windows run in tests/programs/ImeProbe. Checks that
#   - the main window's destination box, the settings dialog's destination list (ZOLT.DAT),
#     the memo (the memo file) and the LAN handle (ZOLT.INI) hold the Shift-JIS bytes of what
#     mozc converted, and the handle keeps 8 bytes at a whole character;
#   - a composition left in the destination list when the password tab is clicked, or in the
#     memo when the password field is clicked, never reaches the password;
#   - a composition cancelled with Esc before the prompt closes is never written to the memo;
#   - a character with no Shift-JIS code (🍣, 𠮷) is refused with its message and reaches no
#     file;
#   - each field asks for hiragana on focus: mozc starts in direct input, and the romaji typed
#     are converted all the same;
#   - number, path and handle fields ask for direct input on focus after a phrase field asked
#     for hiragana: 120 in the idle delay, 12 and 30 in the return-time dialog (the presence
#     file gets "@12:30"), the directory typed as it stands;
#   - a 9-byte handle pasted into "LANハンドル選択" is cut at 8 bytes, a conversion cut in the
#     handle field says so; a refused key in a password field is not named; a click on a
#     control under a notice reaches the control;
#   - a paste from a clipboard owner that serves once (xclip -loops 1) leaves the program
#     running and the list as it was, or with the pasted text.
# Skips an input method, saying so, only where it cannot start. Exits non-zero on a failure.
# Usage: scripts/test-ime.sh [BUILD_DIR]   (default: build); ZOLT_IME_KEEP=1 keeps the files
# and logs of the run, ZOLT_IME_SHOTS=DIR puts a screenshot of the memo's refusal there.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/test-user.sh && source scripts/lib/xvfb.sh || exit 1
build=$(realpath "${1:-build}")

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

for tool in Xvfb dbus-daemon xdotool xclip setpriv iconv xxd gdbus; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/setup-deps.sh)"; exit 1; }
done
[ -x "$build/ImeProbe" ] || { echo "FAILED: $build/ImeProbe is not built"; exit 1; }

base=$(shared_dir /tmp/zolt-ime.XXXXXX)
test_user zolt-ime
# The probe and its library where the user can reach them (a clone may lie in root's home).
copy_for_user "$base/bin" "$build/ImeProbe" "$build"/libidlemon.so*
probe=$base/bin/ImeProbe
mkdir -p "$base/home"
give_to_user "$base/home"
private_dir "$base/run"

xvfb_pid="" bus_pid="" im_pid="" probe_pid=""
stop() { for pid in "$@"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done; }
cleanup() {
  stop "$probe_pid" "$im_pid"
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  stop "$xvfb_pid"
  # What the session started by itself (mozc_server, the accessibility bus) outlives it:
  # every process left with this session's HOME is ours.
  for pid in $(pgrep -u "${user:-$(id -u)}"); do
    grep -qz "^HOME=$base/home\$" "/proc/$pid/environ" 2>/dev/null && kill "$pid" 2>/dev/null
  done
  if [ -n "${ZOLT_IME_KEEP:-}" ]; then echo "kept: $base"; else rm -rf "$base"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

user_session "$base/home" "$base/run" XDG_CONFIG_HOME="$base/home/.config" LANG=C.UTF-8
start_xvfb 1024x768 "$base/xvfb.log" "${session[@]}" ||
  { echo "FAILED: Xvfb did not start"; cat "$base/xvfb.log"; exit 1; }
session_bus "unix:path=$base/run/bus" "${session[@]}"
session+=(DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$bus_address")

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | xxd -p | tr -d '\n'; }
utf8() { [ "$1" = - ] || printf '%s' "$1" | xxd -r -p | iconv -f CP932 -t UTF-8 2>/dev/null; }
file_hex() { xxd -p "$1" 2>/dev/null | tr -d '\n'; }
utf8_hex() { printf '%s' "$1" | xxd -p | tr -d '\n'; }
has_question_mark() { LC_ALL=C grep -q '?' "$1"; }

# --- the probe: commands on its standard input, answers read back line by line.
start_probe() {  # start_probe QT_IM_MODULE PROGRAM_DIR
  coproc PROBE { exec "${session[@]}" QT_IM_MODULE="$1" ZOLT_HOME="$2" \
    QT_QPA_PLATFORM=xcb "$probe" 2>"$base/probe-$im.log"; }
  probe_pid=$PROBE_PID
  expect ready
}
say() { echo "$*" >&"${PROBE[1]}"; }
# Reads the probe's lines until one starts with WORD; answers with the rest of it.
expect() {
  local line
  while read -r -t "${2:-10}" line <&"${PROBE[0]}"; do
    case $line in "$1"*) echo "${line#"$1"}" | sed 's/^ //'; return 0 ;; esac
  done
  echo "TIMEOUT"
  return 1
}
ask() { say "$1"; expect "${2:-${1%% *}}"; }
click() {  # click NAME or click tab NAME INDEX
  local at
  for _ in $(seq 1 30); do  # a dialog just opened may not be shown yet
    if [ "$1" = tab ]; then at=$(ask "tab $2 $3" at); else at=$(ask "where $1" at); fi
    [ "$at" != none ] && break
    sleep 0.1
  done
  [ "$at" != TIMEOUT ] && [ "$at" != none ] || { fail "$im: no $*"; return 1; }
  xdotool mousemove ${at} click 1
  sleep 0.5  # the focus moves, and the field asks for hiragana
}
keys() { xdotool type --delay 40 "$1"; sleep 0.3; }
key() { xdotool key --delay 80 "$@"; sleep 0.3; }
text_of() { ask "text $1" text; }
# Types romaji, converts them (Space) and commits the first candidate (Return).
convert() { keys "$1"; key space; sleep 0.2; key Return; }
check_tip() {  # check_tip CHAR FIELD
  local tip code
  tip=$(ask tip)
  code=$(printf '%04X' "0x$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-32BE | xxd -p)")
  [ "$tip" = "$(utf8_hex "「$1」(U+$code)は使えない文字です")" ] ||
    fail "$im: $2: no refusal of $1 shown (tooltip '$(printf '%s' "$tip" | xxd -r -p)')"
}

run_cases() {
  local home=$base/zolt-$im
  mkdir -p "$home"
  give_to_user "$home"
  start_probe "$qt_module" "$home" || { fail "$im: the probe did not start"; return; }

  # The main window's destination box.
  click destinationBox && key ctrl+a && convert shokudou
  [ "$(text_of destinationBox)" = "$(sjis 食堂)" ] ||
    fail "$im: destination box holds '$(utf8 "$(text_of destinationBox)")', not 食堂"

  # The settings dialog: a destination phrase converted, then one left composing while the
  # password tab is clicked; the password typed there is what ZOLT.INI gets.
  say settings && expect "opened settings" >/dev/null
  click tab pages 0
  click destinationPhrasesText && key ctrl+End Return && convert kaigishitsu
  # A paste from an owner that serves once (under fcitx5 its clipboard watcher takes that
  # one answer): the program goes on and nothing typed is lost.
  local list
  list=$(text_of destinationPhrasesText)
  "${session[@]}" xclip -selection clipboard -i -loops 1 -quiet <<<"x" >/dev/null 2>&1 &
  local xclip_pid=$!
  sleep 0.5
  key ctrl+v
  stop "$xclip_pid"
  if ! kill -0 "$probe_pid" 2>/dev/null; then
    fail "$im: the program ended at a paste from a one-shot clipboard owner"
    wait "$probe_pid" 2>/dev/null
    probe_pid=""
    return
  fi
  case $(text_of destinationPhrasesText) in
    "$list") echo "$im: one-shot clipboard paste: nothing came, the list is as it was" ;;
    "$list$(sjis x)"*) echo "$im: one-shot clipboard paste: the text came" ;;
    *) fail "$im: the list changed at a one-shot paste: '$(utf8 "$(text_of destinationPhrasesText)")'" ;;
  esac
  keys 🍣
  check_tip 🍣 "destination list"
  [ -n "${ZOLT_IME_SHOTS:-}" ] && import -window root "$ZOLT_IME_SHOTS/$im-list-notice.png"
  # Where the notice has no free place (here over the list's tabs), it takes no click: one
  # on the control under it reaches the control.
  local covered
  covered=$(ask covered at)
  if [ "$covered" = none ] || [ "$covered" = TIMEOUT ]; then
    echo "$im: the list's notice covers no control"
  else
    xdotool mousemove ${covered% *} click 1
    sleep 0.3
    [ "$(ask pressed)" = "${covered##* }" ] ||
      fail "$im: a click on ${covered##* } under the notice went to $(ask pressed)"
    click tab phraseListTabs 1 && click destinationPhrasesText && key ctrl+End
  fi
  keys himitsu
  click tab pages 2
  # A refused key in a masked field is not named.
  click passwordField && keys é
  [ "$(ask tip)" = "$(utf8_hex 使えない文字です)" ] ||
    fail "$im: password field: the notice shows '$(ask tip | xxd -r -p)'"
  keys abc
  # The idle delay, after the list asked for hiragana: asks for direct input itself.
  click tab pages 4
  click startDelayField && key ctrl+a && keys 120
  click okButton
  expect "closed settings" >/dev/null || fail "$im: the settings dialog did not close"
  local ini dat
  ini=$(tr -d '\r' <"$home/ZOLT.INI" 2>/dev/null)
  dat=$(file_hex "$home/ZOLT.DAT")
  grep -qx 'StartDelay=120' <<<"$ini" ||
    fail "$im: 120 typed into the idle delay: ZOLT.INI has '$(grep -a StartDelay <<<"$ini")'"
  grep -qx 'PWstr=abc' <<<"$ini" ||
    fail "$im: composition left in the destination list: ZOLT.INI has" \
      "'$(grep -ai pwstr <<<"$ini" | iconv -f CP932 -t UTF-8)'"
  [[ $dat == *"0d0a$(sjis 会議室)"* ]] || fail "$im: ZOLT.DAT lacks the line 会議室"
  ! has_question_mark "$home/ZOLT.DAT" || fail "$im: ZOLT.DAT holds a '?'"

  # The password prompt: a composition cancelled with Esc, then Esc closes the prompt.
  say prompt && expect "opened prompt" >/dev/null
  click memoText && key ctrl+End && convert kakunin
  keys kakunin && key Escape && key Escape
  [ "$(expect password)" = - ] || fail "$im: Esc did not close the prompt with no password"
  # The next prompt: a refused character, then a composition left when the password field is
  # clicked; the right password writes the memo.
  say prompt && expect "opened prompt" >/dev/null
  [[ $(text_of memoText) != *"$(sjis かくに)"* ]] || fail "$im: the cancelled composition came back"
  click memoText && key ctrl+End
  keys 𠮷
  check_tip 𠮷 memo
  [ -n "${ZOLT_IME_SHOTS:-}" ] && import -window root "$ZOLT_IME_SHOTS/$im-refusal.png"
  keys himitsu
  click passwordField && keys abc && key Return
  local password memo_file memo
  password=$(expect password)
  [ "$password" = "$(sjis abc)" ] ||
    fail "$im: composition left in the memo: the password is '$(utf8 "$password")', not abc"
  memo_file=$(ls "$home"/ZT*.MEM 2>/dev/null | head -1)
  memo=$(file_hex "$memo_file")
  [ -n "$memo" ] || fail "$im: no memo file written"
  [[ $memo == *"$(sjis 確認)"* ]] || fail "$im: the memo file lacks 確認"
  [[ $memo != *"$(sjis かくに)"* ]] || fail "$im: the cancelled composition is in the memo file"
  ! has_question_mark "$memo_file" || fail "$im: the memo file holds a '?'"

  # The LAN handle: 8 bytes at a whole character ("a田中一郎" keeps "a田中一", and says so).
  say lan && expect "opened lan" >/dev/null
  click tab pages 0
  # The handle field asks for direct input (the memo left hiragana on under ibus); the
  # half-width "a" is typed so, and Hankaku/Zenkaku turns kana on, as a user does.
  click handleField && key ctrl+a BackSpace
  keys a && key Zenkaku_Hankaku && convert tanaka && convert ichirou
  local tip
  tip=$(ask tip)
  [ "$tip" = "$(utf8_hex ８バイトまでです：「郎」は入りません)" ] ||
    fail "$im: the handle cut at 8 bytes says '$(printf '%s' "$tip" | xxd -r -p)'"
  keys 🍣
  check_tip 🍣 "LAN handle"
  local handle
  handle=$(text_of handleField)
  [ "$handle" = "$(sjis a田中一)" ] || fail "$im: the handle field holds '$(utf8 "$handle")', not a田中一"
  # The directory, typed after kana were on: stored as typed.
  local share=$base/share-$im
  mkdir -p "$share" && printf 'SYS:ROSTER #01\r\n' >"$share/FollowMe.DAT" && give_to_user "$share"
  click followMeDirField && key ctrl+a BackSpace && keys "$share/"
  [ "$(text_of followMeDirField)" = "$(printf '%s' "$share/" | xxd -p | tr -d '\n')" ] ||
    fail "$im: the directory field holds '$(utf8 "$(text_of followMeDirField)")', not $share/"
  # The remote page: a 9-byte handle pasted into "LANハンドル選択" is cut at 8 bytes.
  click tab pages 1
  click remoteDestinationBox  # a phrase box: hiragana
  local remote
  remote=$(text_of remoteDestinationBox)
  click targetHandleBox && key ctrl+a BackSpace
  printf '%s' "b田中位置" | "${session[@]}" xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
  xclip_pid=$!
  sleep 0.5
  key ctrl+v
  stop "$xclip_pid"
  [ "$(text_of targetHandleBox)" = "$(sjis b田中位)" ] ||
    fail "$im: the remote handle holds '$(utf8 "$(text_of targetHandleBox)")', not b田中位"
  [ -n "${ZOLT_IME_SHOTS:-}" ] && import -window root "$ZOLT_IME_SHOTS/$im-handle-notice.png"
  # The return-time dialog after the phrase box had the focus: 12 and 30 typed.
  click returnTimeCheck && click changeDestinationButton
  click returnHourField && key ctrl+a && keys 12
  click returnMinuteField && key ctrl+a && keys 30 && key Return
  sleep 0.5
  local line
  line=$(file_hex "$share/FollowMe.DAT")
  [[ $line == *"$(sjis "b田中位:")$remote$(sjis "@12:30")0d0a"* ]] ||
    fail "$im: the presence file has '$(xxd -r -p <<<"$line" | iconv -f CP932 -t UTF-8)', not b田中位:…@12:30"
  click okButton
  expect "closed lan" >/dev/null || fail "$im: the LAN dialog did not close"
  say quit
  wait "$probe_pid" 2>/dev/null
  probe_pid=""
  ini=$(tr -d '\r' <"$home/ZOLT.INI" 2>/dev/null)
  grep -qx "HandleName=a$(printf '\x93\x63\x92\x86\x88\xea')" <<<"$ini" ||
    fail "$im: ZOLT.INI has '$(grep -ai handlename <<<"$ini" | iconv -f CP932 -t UTF-8)'"
  grep -qix "FollowMeFile=$share/FollowMe.DAT" <<<"$ini" ||
    fail "$im: ZOLT.INI has '$(grep -ai followmefile <<<"$ini")', not the directory typed"
  echo "$im: destination, settings list, paste, password, idle delay, memo, handle, directory," \
    "remote handle and return time checked"
}

# --- ibus with ibus-mozc: mozc set to direct input first, so hiragana comes from the request.
im=ibus qt_module=ibus
if ! command -v ibus-daemon >/dev/null || ! [ -x /usr/lib/ibus-mozc/ibus-engine-mozc ]; then
  echo "skipped: ibus: ibus-daemon or ibus-mozc is not installed"
else
  "${session[@]}" ibus-daemon --panel=disable --xim=false >"$base/ibus.log" 2>&1 &
  im_pid=$!
  started=""
  for _ in $(seq 1 50); do
    "${session[@]}" ibus engine mozc-jp >/dev/null 2>&1
    [ "$("${session[@]}" ibus engine 2>/dev/null)" = mozc-jp ] && started=1 && break
    sleep 0.2
  done
  address=$(sed -n 's/^IBUS_ADDRESS=//p' "$base"/home/.config/ibus/bus/* 2>/dev/null | head -1)
  for _ in $(seq 1 50); do
    "${session[@]}" timeout 2 gdbus call --address "$address" \
      --dest com.google.IBus.Mozc --object-path /org/freedesktop/IBus/Engine/1 \
      --method org.freedesktop.IBus.Engine.PropertyActivate InputMode.Direct 1 >/dev/null 2>&1 && break
    sleep 0.2
  done
  if [ -z "$started" ]; then
    echo "skipped: ibus: ibus-daemon did not take the mozc engine"
    tail -5 "$base/ibus.log"
  else
    run_cases
  fi
  stop "$im_pid"
  im_pid=""
fi

# --- fcitx5 with fcitx5-mozc: the group's first input method is the plain keyboard, so mozc
# is on only when the field asks for it.
im=fcitx5 qt_module=fcitx
if ! command -v fcitx5 >/dev/null; then
  echo "skipped: fcitx5: fcitx5 is not installed"
else
  mkdir -p "$base/home/.config/fcitx5"
  printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=keyboard-us' '' \
    '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=mozc' \
    'Layout=' '' '[GroupOrder]' '0=Default' >"$base/home/.config/fcitx5/profile"
  give_to_user "$base/home/.config"
  "${session[@]}" fcitx5 --disable=wayland,waylandim,xim,ibusfrontend,classicui \
    >"$base/fcitx5.log" 2>&1 &
  im_pid=$!
  started=""
  for _ in $(seq 1 50); do
    grep -q "Loaded addon mozc" "$base/fcitx5.log" && started=1 && break
    sleep 0.2
  done
  if [ -z "$started" ]; then
    echo "skipped: fcitx5: fcitx5 did not load fcitx5-mozc"
    tail -5 "$base/fcitx5.log"
  else
    run_cases
  fi
  stop "$im_pid"
  im_pid=""
fi

[ "$failures" -eq 0 ] || exit 1
echo "input method tests passed"
