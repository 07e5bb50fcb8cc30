#!/usr/bin/env bash
# The presence file on an SMB share as GNOME and KDE desktops mount one: a private Samba
# server on 127.0.0.1 (its own config, port and directories, made in a temporary directory and
# stopped at the end) serves one directory; each PC is a private session bus with its own
# gvfsd and gvfsd-fuse, and mounts the share with `gio mount smb://…`, as the file manager
# does. Each PC's writer then updates its own line through its FUSE path
# (<runtime dir>/gvfs/smb-share:…), each with its own host name. The final file is checked as
# the server holds it: every writer's last status there, no line lost, doubled or torn.
#   scripts/test-smb.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
build=$(realpath "${1:-build}")
source scripts/lib/share-writers.sh || exit 1

as_root_with_fuse "SMB share test" "$0" "$build"
need_tools /usr/sbin/smbd smbclient dbus-daemon /usr/libexec/gvfsd /usr/libexec/gvfsd-fuse gio \
  fusermount3 unshare

pcs=4
updates=60
filler="SYS:ROSTER #01"
work=$(mktemp -d /tmp/zolt-smb-XXXXXX)
server="$work/server"
smbd_pid=""
pids=()     # the PCs' processes, ended at the end in reverse order
fuses=()    # the PCs' FUSE mount points
failed=()

# end_tree PID: the process and every process under it (gvfsd's backends, smbd's children).
end_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do end_tree "$child"; done
  kill "$1" 2>/dev/null
}

cleanup() {
  local i p
  for m in "${fuses[@]}"; do fusermount3 -u -z "$m" 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do end_tree "${pids[$i]}"; done
  [ -n "$smbd_pid" ] && end_tree "$smbd_pid"
  for p in "${pids[@]}" $smbd_pid; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 143" TERM INT

# --- the server -----------------------------------------------------------------------
mkdir -p "$server" "$work/samba"/{lock,state,cache,private,pid,ncalrpc}
smbd_configure() {
  cat >"$work/smb.conf" <<EOF
[global]
  server role = standalone server
  smb ports = $1
  interfaces = 127.0.0.1
  bind interfaces only = yes
  disable netbios = yes
  server min protocol = SMB2
  map to guest = Bad User
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
  lock directory = $work/samba/lock
  state directory = $work/samba/state
  cache directory = $work/samba/cache
  private dir = $work/samba/private
  pid directory = $work/samba/pid
  ncalrpc dir = $work/samba/ncalrpc
  log file = $work/smbd.log
[share]
  path = $server
  read only = no
  guest ok = yes
  force user = root
EOF
}
# Its own session: smbd ends its whole process group when it stops.
smbd_start() {
  exec setsid /usr/sbin/smbd -F --no-process-group -s "$work/smb.conf" -d 0 >>"$work/smbd.out" 2>&1
}
smbd_ready() { smbclient -N -p "$1" //127.0.0.1/share -c ls >/dev/null 2>&1; }
start_smbd() {
  serve_on_free_port smbd_configure smbd_start smbd_ready || return 1
  smbd_pid=$served_pid smb_port=$served_port
}
if ! start_smbd; then
  echo "the SMB server did not start:"
  cat "$work/smbd.out" "$work/smbd.log" 2>/dev/null
  exit 1
fi

# start_pc N: PC N's session bus, gvfsd and gvfsd-fuse, and its mount of the share. Sets
# share_dir to the share as that PC's programs reach it.
start_pc() {
  local pc="$work/pc$1" address
  mkdir -p "$pc/run/gvfs"
  chmod 700 "$pc/run"
  dbus-daemon --session --nofork --print-address=3 3>"$pc/bus.addr" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$pc/bus.addr" ] && break; sleep 0.1; done
  address=$(head -1 "$pc/bus.addr")
  [ -n "$address" ] || return 1
  export XDG_RUNTIME_DIR="$pc/run" DBUS_SESSION_BUS_ADDRESS="$address"
  /usr/libexec/gvfsd --no-fuse >"$pc/gvfsd.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do gio mount -l >/dev/null 2>&1 && break; sleep 0.1; done
  /usr/libexec/gvfsd-fuse "$pc/run/gvfs" -f >"$pc/fuse.log" 2>&1 &
  pids+=($!)
  fuses+=("$pc/run/gvfs")
  for _ in $(seq 50); do mountpoint -q "$pc/run/gvfs" && break; sleep 0.1; done
  timeout 30 gio mount -a "smb://127.0.0.1:$smb_port/share" >"$pc/mount.log" 2>&1 || return 1
  share_dir="$pc/run/gvfs/smb-share:port=$smb_port,server=127.0.0.1,share=share"
  [ -d "$share_dir" ]
}

shares=()
for i in $(seq "$pcs"); do
  if ! start_pc "$i"; then
    echo "PC $i could not mount the share:"
    cat "$work/pc$i"/*.log
    exit 1
  fi
  shares+=("$share_dir")
done

# --- the writers ----------------------------------------------------------------------
# PCs 1..4 each update their own line; the even ones as the remote destination change of
# another PC does (R2, R4).
printf '%s\r\n' "$filler" >"$server/FOLLOWME.DAT"
start=$(date +%s%N)
writers=()
expected=()
for i in $(seq "$pcs"); do
  handle="W$i" mode=(-)
  if [ $((i % 2)) -eq 0 ]; then handle="R$i" mode=(remote); fi
  timeout 300 "${as_pc[@]}" "pc$i" \
    "$build/follow_me_worker" "${shares[$((i - 1))]}/FOLLOWME.DAT" "$handle" "$updates" \
    "${mode[@]}" >"$work/W$i.out" 2>&1 &
  writers+=($!)
  expected+=("$handle=$((updates - 1))")
done
# A writer stops at its first failed update, which it reports as a user would see it; its last
# written status must then be the one in the file. Nothing may be lost either way; one failed
# update in a run is let pass (gvfs answered a rare EINVAL once on a loaded machine), more not.
failures=0
for i in "${!writers[@]}"; do
  if ! wait "${writers[$i]}"; then
    failures=$((failures + 1))
    echo "writer on PC $((i + 1)) stopped: $(tail -n 1 "$work/W$((i + 1)).out")"
    stopped_at=$(sed -n 's/.*: update \([0-9]*\) failed.*/\1/p' "$work/W$((i + 1)).out" | tail -1)
    if [ -n "$stopped_at" ] && [ "$stopped_at" -gt 0 ]; then
      expected[i]="${expected[$i]%=*}=$((stopped_at - 1))"
    fi
  fi
done
seconds=$(since "$start")
check=$("$build/presence_check" "$server/FOLLOWME.DAT" "$filler" "${expected[@]}")
rc=$?
[ "$rc" -ne 0 ] && echo "$check" | grep -v "^kept "
longest=$(longest_update "$work"/W*.out)
left=$(find "$server" -name 'FOLLOWME.DAT?*' | wc -l)
echo
echo "| mount | writers | updates that failed | writers whose last status survived | longest update | files left | run |"
echo "|---|---|---|---|---|---|---|"
echo "| gvfs (gio mount smb://), Samba | $pcs x $updates | $failures | $(echo "$check" | sed -n 's/^kept //p') | $longest ms | $left | $seconds |"
echo
if [ "$failures" -gt 1 ] || [ "$rc" -ne 0 ]; then failed+=("writers"); fi
if [ "$left" -ne 0 ]; then
  failed+=("files left")
  ls -la "$server"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "SMB share test FAILED: ${failed[*]}"
  exit 1
fi
echo "SMB share test passed"
