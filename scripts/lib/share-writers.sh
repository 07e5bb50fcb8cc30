# What the share tests (test-share.sh, test-smb.sh) have in common: root and FUSE, a private
# server on a free port of 127.0.0.1, writers that each run as a PC of their own, and their
# timings. Sourced.

# as_root_with_fuse WHAT SCRIPT ARGS...: WHAT is skipped (exit 0) without /dev/fuse; the
# script runs again under sudo when not root (the mounts, namespaces and servers need root).
as_root_with_fuse() {
  local what=$1
  shift
  if [ ! -c /dev/fuse ]; then
    echo "$what skipped: FUSE is missing (no /dev/fuse)"
    exit 0
  fi
  [ "$(id -u)" -eq 0 ] || exec sudo bash "$@"
}

# need_tools TOOL...: ends the test, naming the first tool that is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup-deps.sh"; exit 1; }
  done
}

# serve_on_free_port CONFIGURE START READY: a server on a random free port. CONFIGURE PORT
# writes its configuration, START runs it in the foreground (it is run in the background and
# should exec the server), READY PORT tells when it answers. Up to 8 ports are tried; sets
# served_pid and served_port, or returns 1.
serve_on_free_port() {
  local configure=$1 start=$2 ready=$3 port
  for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 20000))
    "$configure" "$port"
    "$start" &
    served_pid=$!
    for _ in $(seq 50); do
      if "$ready" "$port"; then
        served_port=$port
        return 0
      fi
      kill -0 "$served_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$served_pid" 2>/dev/null
    wait "$served_pid" 2>/dev/null
  done
  served_pid=""
  return 1
}

# "${as_pc[@]}" NAME COMMAND...: the command with a host name of its own (a UTS namespace), as
# the program runs on one PC of an office. An array, not a function: timeout can run it, and
# the process started is the command itself (unshare and sh exec it).
as_pc=(unshare --uts sh -c 'hostname "$1"; shift; exec "$@"' sh)

# since START_NS: the time since then, "12.3 s".
since() {
  local ms=$((($(date +%s%N) - $1) / 1000000))
  echo "$((ms / 1000)).$((ms % 1000 / 100)) s"
}

# longest_update OUTPUT...: the longest update the writers reported, in ms ("?" when none did).
longest_update() {
  local longest
  longest=$(cat "$@" 2>/dev/null | sed -n 's/.*longest update \([0-9]*\) ms/\1/p' | sort -n | tail -1)
  echo "${longest:-?}"
}
