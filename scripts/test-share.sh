#!/usr/bin/env bash
# The presence file on a real network share. A private SSH server on 127.0.0.1 (its own
# config, host key, port and user key, made in a temporary directory and stopped at the end)
# serves one directory; each writer mounts it with sshfs without client caching, as the
# README asks of a shared directory, and gets its own host name (UTS namespace), as the PCs
# of an office do. Runs:
#   1. 4 writers x 200 updates of their own lines, on a local directory and on the share;
#   2. the same with a fifth writer killed while it holds the lock: the others go on after
#      the stale-lock age;
#   2b. the four writers through one mount, as the threads of one PC;
#   3. two writers with one host name and different machine ids, each in its own PID
#      namespace (so that the other's process id means nothing there, as on another PC);
#   4. a share that stops answering (its sftp-server stopped): the program's windows keep
#      answering, the bar keeps moving, the update gives up with the message in time.
# The final file is checked as the server sees it: every writer's last status there, no line
# lost, doubled or torn. Prints the table of the runs; exits non-zero when anything failed.
#   5. a holder stalled past the stale age (its sftp-server stopped while it holds the lock):
#      judged by an observer of every version on the server, no status may go back;
#   6. a status refused for a dead PC's fresh lock reaches the file once the lock is stale;
#   7. no ".fuse_hidden…" file is left in the share.
#   scripts/test-share.sh [BUILD_DIR [CASE...]]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
build=$(realpath "${1:-build}")
source scripts/lib/share-writers.sh || exit 1

as_root_with_fuse "network share test" "$0" "$build" "${@:2}"
need_tools /usr/sbin/sshd sshfs fusermount3 unshare ssh-keygen

writers=4
updates=200
filler="SYS:ROSTER #01"
work=$(mktemp -d /tmp/zolt-share-XXXXXX)
server="$work/server"
sshd_pid=""
mounts=()
failed=()
table=()

cleanup() {
  for m in "${mounts[@]}"; do fusermount3 -u -z "$m" 2>/dev/null; done
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null && wait "$sshd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 143" TERM INT

# --- the server -----------------------------------------------------------------------
mkdir -p "$server" /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
sshd_configure() {
  cat >"$work/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
StrictModes no
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
PermitRootLogin prohibit-password
AllowUsers root
Subsystem sftp /usr/lib/openssh/sftp-server
LogLevel ERROR
EOF
}
sshd_start() { exec /usr/sbin/sshd -D -e -f "$work/sshd_config" 2>>"$work/sshd.log"; }
sshd_ready() {
  ssh -q -p "$1" -i "$work/user_key" -o BatchMode=yes -o StrictHostKeyChecking=no \
    -o UserKnownHostsFile=/dev/null root@127.0.0.1 true 2>/dev/null
}
start_sshd() {
  serve_on_free_port sshd_configure sshd_start sshd_ready || return 1
  sshd_pid=$served_pid sshd_port=$served_port
}
if ! start_sshd; then
  echo "the SSH server did not start:"
  cat "$work/sshd.log"
  exit 1
fi

# mount NAME: a new sshfs mount of the server directory, without client caching.
mount_share() {
  local dir="$work/$1"
  mkdir -p "$dir"
  sshfs -o cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0 \
    -o "IdentityFile=$work/user_key,Port=$sshd_port,BatchMode=yes,LogLevel=ERROR" \
    -o StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null \
    "root@127.0.0.1:$server" "$dir" || return 1
  mounts+=("$dir")
}

# The sftp-server processes under our SSH server (one per mount).
sftp_servers() {
  local queue=("$sshd_pid") pid children
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    children=$(ps -o pid= --ppid "$pid" 2>/dev/null)
    for c in $children; do
      queue+=("$c")
      [ "$(ps -o comm= -p "$c")" = sftp-server ] && echo "$c"
    done
  done
}

# --- the writers ----------------------------------------------------------------------
# run_writers LABEL DIR_PREFIX [KILLED]: writers W1..W4 on $work/DIR_PREFIX<i> (or all on
# the server directory when DIR_PREFIX is "-"), each with its own host name; the even ones
# change their lines (R2, R4) as the remote destination change of another PC does. With
# KILLED a fifth writer holds the lock after 20 updates and is killed there.
run_writers() {
  local label=$1 prefix=$2 killed=${3:-}
  printf '%s\r\n' "$filler" >"$server/FOLLOWME.DAT"
  local pids=() expected=() i dir start
  start=$(date +%s%N)
  for i in $(seq "$writers"); do
    dir="$server"
    if [ "$prefix" != "-" ]; then
      dir="$work/$prefix$i"
      [ -d "$dir" ] || mount_share "$prefix$i" || { failed+=("$label: mount"); return; }
    fi
    local handle="W$i" mode=()
    if [ $((i % 2)) -eq 0 ]; then handle="R$i" mode=(remote); fi
    timeout 300 "${as_pc[@]}" "pc$i" \
      "$build/follow_me_worker" "$dir/FOLLOWME.DAT" "$handle" "$updates" "${mode[@]}" \
      >"$work/W$i.out" 2>&1 &
    pids+=($!)
    expected+=("$handle=$((updates - 1))")
  done
  if [ -n "$killed" ]; then
    dir="$server"
    if [ "$prefix" != "-" ]; then
      dir="$work/${prefix}k"
      [ -d "$dir" ] || mount_share "${prefix}k" || { failed+=("$label: mount"); return; }
    fi
    "${as_pc[@]}" pc-killed \
      "$build/follow_me_worker" "$dir/FOLLOWME.DAT" WK 20 --then-hold-lock \
      >"$work/WK.out" 2>&1 &
    local holder=$!
    for _ in $(seq 600); do
      grep -q holding "$work/WK.out" 2>/dev/null && break
      sleep 0.05
    done
    if grep -q holding "$work/WK.out"; then
      kill -KILL "$holder"
    else
      failed+=("$label: the killed writer never held the lock")
      kill -KILL "$holder" 2>/dev/null
    fi
    wait "$holder" 2>/dev/null
    expected+=("WK=19")
  fi
  local failures=0
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      failures=$((failures + 1))
      echo "$label: writer W$((i + 1)) stopped: $(tail -n 1 "$work/W$((i + 1)).out")"
    fi
  done
  local seconds
  seconds=$(since "$start")
  local check
  check=$("$build/presence_check" "$server/FOLLOWME.DAT" "$filler" "${expected[@]}")
  local rc=$?
  local kept
  kept=$(echo "$check" | sed -n 's/^kept //p')
  [ "$rc" -ne 0 ] && echo "$check" | sed "s/^/$label: /" | grep -v ": kept "
  local longest
  longest=$(longest_update "$work"/W*.out)
  table+=("| $label | ${#expected[@]} | $failures | $kept | $longest ms | $seconds |")
  if [ "$failures" -ne 0 ] || [ "$rc" -ne 0 ]; then failed+=("$label"); fi
  rm -f "$server"/FOLLOWME.DAT.LCK* "$work"/W*.out
}

# same_host_name: two writers with one host name and different machine ids, each in its own
# PID namespace. The second starts its worker at a higher process id, so each one's lock
# names a process id that does not exist in the other's namespace.
same_host_name() {
  local label="sshfs, no client caching, two PCs with one host name" pids=() i
  printf '%s\r\n' "$filler" >"$server/FOLLOWME.DAT"
  mount_share same1 && mount_share same2 || { failed+=("$label: mount"); return; }
  echo 0000aaaa0000 >"$work/machine-id-1"
  echo 0000bbbb0000 >"$work/machine-id-2"
  local start
  start=$(date +%s%N)
  for i in 1 2; do
    ZOLT_MACHINE_ID_FILE="$work/machine-id-$i" timeout 300 unshare --uts --pid --fork sh -c \
      'hostname office-pc; [ "$1" = 2 ] && /bin/true && /bin/true; shift; "$@"' sh "$i" \
      "$build/follow_me_worker" "$work/same$i/FOLLOWME.DAT" "S$i" "$updates" \
      >"$work/W$i.out" 2>&1 &
    pids+=($!)
  done
  local failures=0
  for i in 1 2; do
    if ! wait "${pids[$((i - 1))]}"; then
      failures=$((failures + 1))
      echo "$label: writer S$i stopped: $(tail -n 1 "$work/W$i.out")"
    fi
  done
  local seconds
  seconds=$(since "$start")
  local check
  check=$("$build/presence_check" "$server/FOLLOWME.DAT" "$filler" "S1=$((updates - 1))" \
    "S2=$((updates - 1))")
  local rc=$?
  [ "$rc" -ne 0 ] && echo "$check" | sed "s/^/$label: /" | grep -v ": kept "
  local longest
  longest=$(longest_update "$work"/W*.out)
  table+=("| $label | 2 | $failures | $(echo "$check" | sed -n 's/^kept //p') | $longest ms | $seconds |")
  if [ "$failures" -ne 0 ] || [ "$rc" -ne 0 ]; then failed+=("$label"); fi
  rm -f "$server"/FOLLOWME.DAT.LCK* "$work"/W*.out
}

# silent_share: the program's windows with the presence file on a mount whose sftp-server is
# stopped (SIGSTOP), then resumed.
silent_share() {
  local label="silent share" before after server_pid
  printf '%s\r\ntaro:%s\r\n' "$filler" "$(printf '\x91\xde\x90\xc8')" >"$server/FOLLOWME.DAT"
  before=$(sftp_servers)
  mount_share silent || { failed+=("$label: mount"); return; }
  ls "$work/silent" >/dev/null
  after=$(sftp_servers)
  server_pid=$(comm -13 <(echo "$before" | sort) <(echo "$after" | sort) | head -1)
  if [ -z "$server_pid" ]; then
    failed+=("$label: no sftp-server of its own")
    return
  fi
  mkdir -p "$work/home"
  printf '[LAN]\r\nOperate=1\r\nHandleName=taro\r\nFollowMeFile=%s\r\n' \
    "$work/silent/FOLLOWME.DAT" >"$work/home/ZOLT.INI"
  kill -STOP "$server_pid"
  # Bounded: windows that hang on the share would wait for it for ever.
  timeout 180 bash scripts/with-xvfb.sh "$build/PresenceHangProbe" "$work/home/" "$server/FOLLOWME.DAT" \
    >"$work/probe.out" 2>"$work/probe.err" &
  local probe=$!
  for _ in $(seq 600); do
    grep -q '^resume' "$work/probe.out" 2>/dev/null && break
    kill -0 "$probe" 2>/dev/null || break
    sleep 0.1
  done
  kill -CONT "$server_pid"
  if ! wait "$probe"; then
    failed+=("$label")
    cat "$work/probe.err"
  fi
  sed "s/^/$label: /" "$work/probe.out" | grep -v ": resume$"
  rm -f "$server"/FOLLOWME.DAT.LCK*
}

# stalled_holder: three PCs write (one of them by remote changes); the holder's SFTP server
# is stopped for longer than the stale age while it holds the lock with its new version half
# made, twice, so the others break its lock and write on. An observer on the server reads
# every version: no status may go back when the holder comes back.
stalled_holder() {
  local label="sshfs, no client caching, holder stalled past the stale age"
  printf '%s\r\n' "$filler" >"$server/FOLLOWME.DAT"
  local before after holder_sftp
  before=$(sftp_servers)
  mount_share stall || { failed+=("$label: mount"); return; }
  ls "$work/stall" >/dev/null
  after=$(sftp_servers)
  holder_sftp=$(comm -13 <(echo "$before" | sort) <(echo "$after" | sort) | head -1)
  mount_share stallw1 && mount_share stallr2 || { failed+=("$label: mount"); return; }
  [ -n "$holder_sftp" ] || { failed+=("$label: no sftp-server of its own"); return; }
  "$build/presence_observer" "$server/FOLLOWME.DAT" pc-stalled "$holder_sftp" 2 12000 \
    >"$work/observer.out" 2>&1 &
  local observer=$! start
  start=$(date +%s%N)
  local n=260 pids=()
  timeout 300 "${as_pc[@]}" pc-stalled \
    "$build/follow_me_worker" "$work/stall/FOLLOWME.DAT" H "$n" --retry-busy 100 >"$work/W1.out" 2>&1 &
  pids+=($!)
  timeout 300 "${as_pc[@]}" pc-own \
    "$build/follow_me_worker" "$work/stallw1/FOLLOWME.DAT" W1 "$n" - 100 >"$work/W2.out" 2>&1 &
  pids+=($!)
  timeout 300 "${as_pc[@]}" pc-remote \
    "$build/follow_me_worker" "$work/stallr2/FOLLOWME.DAT" R2 "$n" remote 100 >"$work/W3.out" 2>&1 &
  pids+=($!)
  local failures=0 i
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      failures=$((failures + 1))
      echo "$label: writer $((i + 1)) stopped: $(tail -n 1 "$work/W$((i + 1)).out")"
    fi
  done
  kill -TERM "$observer"
  wait "$observer"
  local seconds stalls undone
  seconds=$(since "$start")
  stalls=$(sed -n 's/^stalls //p' "$work/observer.out")
  undone=$(sed -n 's/^undone //p' "$work/observer.out")
  grep '^version ' "$work/observer.out" | head -5 | sed "s/^/$label: undone at /"
  local check rc
  check=$("$build/presence_check" "$server/FOLLOWME.DAT" "$filler" "H=$((n - 1))" "W1=$((n - 1))" \
    "R2=$((n - 1))")
  rc=$?
  [ "$rc" -ne 0 ] && echo "$check" | sed "s/^/$label: /" | grep -v ": kept "
  table+=("| $label ($stalls stalls; versions seen $(sed -n 's/^versions //p' "$work/observer.out"), undone lines ${undone:-?}) | 3 | $failures | $(echo "$check" | sed -n 's/^kept //p') | - | $seconds |")
  if [ "$failures" -ne 0 ] || [ "$rc" -ne 0 ] || [ "${undone:-1}" != 0 ] || [ "${stalls:-0}" -lt 1 ]; then
    failed+=("$label")
  fi
  rm -f "$server"/FOLLOWME.DAT.LCK* "$work"/W*.out
}

# one_mount: the writers all through one sshfs mount, as the threads of one PC are (its status
# updates, a remote change, the board): a holder removes its lock while the others read its
# record through the same FUSE client.
one_mount() {
  mount_share one || { failed+=("one mount: mount"); return; }
  local i
  for i in $(seq "$writers"); do ln -sfn "$work/one" "$work/one$i"; done
  run_writers "sshfs, no client caching, $writers writers through one mount" one
}

# lock_refused: a fresh lock left by a PC of another host that died holding it. The program's
# update is refused for it (answered at once as busy) and stays queued: it reaches the file
# once the lock is stale.
lock_refused() {
  local label="sshfs, no client caching, status refused for a dead PC's fresh lock"
  mkdir -p "$server/queue"
  printf '%s\r\n' "$filler" >"$server/queue/FOLLOWME.DAT"
  printf '4242 pc-gone %s 0000dead0000/boot/1 0123456789abcdef\n' "$(date +%s)" \
    >"$server/queue/FOLLOWME.DAT.LCK"
  mount_share queue || { failed+=("$label: mount"); return; }
  local start out
  start=$(date +%s%N)
  out=$(timeout 60 "$build/presence_queue_probe" "$work/queue/queue/FOLLOWME.DAT" taro away 30 2>&1)
  local rc=$?
  echo "$out" | sed "s/^/$label: /"
  local line
  line=$(tr -d '\r' <"$server/queue/FOLLOWME.DAT" | grep '^taro:')
  table+=("| $label | 1 | $([ "$line" = taro:away ] && echo 0 || echo 1) | $([ "$line" = taro:away ] && echo 1 || echo 0) | - | $(since "$start") |")
  if [ "$rc" -ne 0 ] || [ "$line" != taro:away ]; then failed+=("$label"); fi
}

# A removed file that sshfs still had open is kept as ".fuse_hidden…" on the server, and for
# good when nothing closes it. Looked at once every writer has ended and the mounts are gone:
# a file that one thread of a PC reads while another replaces it is hidden until that read
# is closed, which is no leftover.
no_hidden_files() {
  local hidden m
  for m in "${mounts[@]}"; do fusermount3 -u "$m" 2>/dev/null; done
  hidden=$(find "$server" -name '.fuse_hidden*' | wc -l)
  table+=("| files left behind as .fuse_hidden… in the share | - | - | $hidden | - | - |")
  if [ "$hidden" -ne 0 ]; then
    failed+=("$hidden .fuse_hidden files left in the share")
    find "$server" -name '.fuse_hidden*' -printf '%P %s bytes: ' -exec head -c 120 {} \; -printf '\n'
  fi
}

cases=("${@:2}")
[ ${#cases[@]} -gt 0 ] || cases=(local share killed one_mount same_host_name stalled_holder lock_refused silent_share)
for c in "${cases[@]}"; do
  case $c in
    local) run_writers "local directory" - ;;
    share) run_writers "sshfs, no client caching" mnt ;;
    killed) run_writers "sshfs, no client caching, one writer killed holding the lock" mnt killed ;;
    *) "$c" ;;
  esac
done
no_hidden_files

echo
echo "| mount | writers | updates that failed | writers whose last status survived | longest update | run |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}"
echo
if [ ${#failed[@]} -gt 0 ]; then
  echo "network share test FAILED: ${failed[*]}"
  exit 1
fi
echo "network share test passed"
