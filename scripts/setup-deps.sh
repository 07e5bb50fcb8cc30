#!/usr/bin/env bash
# Installs the Debian packages ZOLT needs to build, run, package and test. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libx11-dev libxi-dev libxfixes-dev libxss-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool xclip x11-utils x11-xserver-utils imagemagick
  marco
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-urw-base35 fonts-liberation2 fonts-dejavu-core
  xdg-utils clang-format qt6-translations-l10n
  libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libdbus-1-dev
  dbus-daemon python3-dbus python3-gi sway xwayland wtype
  desktop-file-utils appstream lintian dpkg-dev file man-db
  openssh-server openssh-client sshfs fuse3 util-linux procps
  mutter gnome-session-bin gnome-settings-daemon kwin-wayland libcap2-bin
  gnome-shell plasma-workspace plasma-desktop kactivitymanagerd qtwayland5
  mate-session-manager mate-screensaver marco mate-panel mate-settings-daemon-common mate-menus dconf-service dconf-gsettings-backend
  ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6
  strace
  xxd libglib2.0-bin
  libx11-xcb-dev
  xfce4-panel tint2 dunst libnotify-bin
  samba smbclient gvfs gvfs-backends gvfs-fuse
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 "${missing[@]}"
