# shellcheck shell=bash disable=SC2034  # it sets variables for the script that sources it
# The tests' unprivileged user and its session (sourced by scripts/test-ime.sh,
# scripts/test-wayland.sh and scripts/test-desktops.sh): mozc_server, sway and mutter refuse
# root. Run as root, the tests run as a system user of their own, created on first use; run as
# anyone else, as the caller.

# test_user NAME: when run as root, the user NAME (created when missing) runs the tests: sets
# user, and as_user, the prefix that runs a command as that user. Otherwise as_user is empty
# and user is left unset.
test_user() {
  as_user=()
  [ "$(id -u)" -eq 0 ] || return 0
  user=$1
  if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
      { echo "FAILED: cannot create the user $user"; exit 1; }
  fi
  as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups)
}

# give_to_user PATH...: the files and folders, with all in them, belong to the tests' user.
give_to_user() {
  [ ${#as_user[@]} -eq 0 ] || chown -R "$user" "$@"
}

# private_dir DIR...: the folders (made when missing) are the tests' user's alone (mode 700),
# as an XDG_RUNTIME_DIR is to be.
private_dir() {
  mkdir -p "$@" && chmod 700 "$@" && give_to_user "$@"
}

# shared_dir TEMPLATE: prints a new folder (mktemp -d TEMPLATE) that every user may enter.
shared_dir() {
  local dir
  dir=$(mktemp -d "$1") && chmod 755 "$dir" && echo "$dir"
}

# copy_for_user DIR PATH...: copies the files and folders (links as links) into DIR, readable by
# every user: the tests' user may not reach the caller's tree (root's home, a clone in a private
# temporary folder).
copy_for_user() {
  local dir=$1
  shift
  mkdir -p "$dir" && cp -a "$@" "$dir/" && chmod -R a+rX "$dir"
}

# user_session HOME RUNTIME [NAME=VALUE...]: sets session, the prefix that runs a command as the
# tests' user in an environment of its own: the system's PATH, that HOME and XDG_RUNTIME_DIR,
# and the variables given.
user_session() {
  local home=$1 runtime=$2
  shift 2
  session=("${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home"
    XDG_RUNTIME_DIR="$runtime" "$@")
}

# session_bus ADDRESS [PREFIX...]: a session bus of its own, listening on ADDRESS (empty: where
# the system's session.conf says), started through PREFIX; sets bus_address and bus_pid.
session_bus() {
  local address=$1
  shift
  read -r bus_address bus_pid < <("$@" dbus-daemon --session --fork ${address:+"--address=$address"} \
    --print-address=1 --print-pid=1 | tr '\n' ' ')
}
