#!/usr/bin/env bash
# Sets everything up and runs every test: the build with its unit, form and desktop tests
# (on Xvfb + openbox), the installed program and its Debian package, the Wayland session tests
# (headless sway with XWayland), the GNOME and KDE desktop tests (mutter with gnome-session,
# KWin, mutter as the X11 window manager: scripts/test-desktops.sh), the presence file on a
# real network share (a private SSH server and sshfs mounts, scripts/test-share.sh; a private
# Samba server mounted through gvfs as GNOME and KDE do, scripts/test-smb.sh), Japanese
# input through ibus and fcitx5 with mozc (scripts/test-ime.sh), the tray icon and the return
# notices on xfce4-panel, tint2 and dunst (scripts/test-tray.sh), the logic tests under
# AddressSanitizer + UBSan, and a short run of each fuzz target. Exits non-zero when anything
# fails.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh || exit 1
jobs=$(nproc)
failed=()

step() {  # step NAME command...
  local name=$1
  echo "=== $name"
  shift
  if ! "$@"; then failed+=("$name"); fi
}

step "build" bash scripts/build.sh
step "tests (logic, forms, desktop)" \
  bash scripts/with-xvfb.sh ctest --test-dir build --output-on-failure -j "$jobs"
step "installed program and Debian package" bash scripts/test-install.sh

step "Wayland session (sway, XWayland)" bash scripts/test-wayland.sh build
step "GNOME and KDE desktops (mutter, gnome-session, KWin)" bash scripts/test-desktops.sh build
step "presence file on a network share (sshfs)" bash scripts/test-share.sh build
step "presence file on an SMB share as desktops mount it (Samba, gvfs)" \
  bash scripts/test-smb.sh build
step "input methods (ibus + mozc, fcitx5 + mozc)" bash scripts/test-ime.sh build
step "tray icon and return notices (xfce4-panel, tint2, dunst)" bash scripts/test-tray.sh build

configure_asan() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOLT_LOGIC_ONLY=ON \
    -DZOLT_SANITIZE=ON -DZOLT_BENCH=OFF >/dev/null && cmake --build build-asan
}
step "sanitizer build" configure_asan
step "logic tests under ASan + UBSan" env ASAN_OPTIONS=detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L logic

step "fuzz build and short runs" bash scripts/fuzz.sh 5

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tests passed"
