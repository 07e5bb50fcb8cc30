#!/usr/bin/env bash
# Tests ZOLT as installed: cmake --install into a scratch prefix (DESTDIR), the menu entry and
# AppStream data validated, --version and --help with no display, the installed program run
# from another directory on a private X server, and the Debian package (lintian, contents).
# Needs a built build/ (scripts/build.sh). Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."
# Always on a private X server: on the user's own display a running ZOLT would take over.
if [ -z "${ZOLT_INSTALL_TEST_XVFB:-}" ]; then
  ZOLT_INSTALL_TEST_XVFB=1 exec bash scripts/with-xvfb.sh -s 1024x768 bash "$0" "$@"
fi
repo=$PWD
build=$repo/build

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# --- Install into a prefix of its own, below a scratch root.
prefix=/opt/zolt-test
root=$work/root
installed=$root$prefix
if ! DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log"; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi
app_id=org.zolt.zolt
for f in bin/zolt lib/libidlemon.so.1 share/zolt/mrbl_r8.bmp share/zolt/help/contents.html \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  share/icons/hicolor/scalable/apps/zolt.svg share/icons/hicolor/48x48/apps/zolt.png \
  share/man/man1/zolt.1.gz share/doc/zolt/copyright; do
  [ -e "$installed/$f" ] || fail "not installed: $f"
done
soname=$(readelf -d "$installed/lib/libidlemon.so.1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libidlemon.so.1 ] || fail "SONAME is '$soname'"
runpath=$(readelf -d "$installed/bin/zolt" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN/../lib' ] || fail "RUNPATH is '$runpath'"
cp "$build/install_manifest.txt" "$work/install_manifest.txt"
pass "installed under $prefix (SONAME $soname, RUNPATH $runpath)"

# --- Menu entry and AppStream data.
desktop=$installed/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Exec=$prefix/bin/zolt" "$desktop" || fail "desktop entry Exec: $(grep ^Exec= "$desktop")"
grep -q '^Name\[ja\]=' "$desktop" && grep -q '^Comment\[ja\]=' "$desktop" ||
  fail "desktop entry has no Japanese name and comment"
appstreamcli validate --no-net "$installed/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" ||
  { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
zcat "$installed/share/man/man1/zolt.1.gz" | man --warnings -l - 2>"$work/man.log" >/dev/null
[ -s "$work/man.log" ] && { cat "$work/man.log" >&2; fail "manual page warnings"; }
pass "menu entry, AppStream data and manual page"

# --- The command line without a display.
zolt=$installed/bin/zolt
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
version=$("${nodisplay[@]}" "$zolt" --version 2>/dev/null)
[ $? -eq 0 ] && [ "$version" = "zolt 1.04" ] || fail "--version printed '$version'"
help=$("${nodisplay[@]}" "$zolt" --help 2>/dev/null)
[ $? -eq 0 ] && grep -q -- '--version' <<<"$help" && grep -q -- '--help-all' <<<"$help" ||
  fail "--help printed '$help'"
"${nodisplay[@]}" "$zolt" --help-all 2>/dev/null | grep -q -- '--platform' || fail "--help-all"
pass "--version, --help and --help-all without a display"
"$zolt" --no-such-option >/dev/null 2>&1
[ $? -eq 1 ] || fail "an unknown option does not end with status 1"
"$zolt" some-file >/dev/null 2>&1
[ $? -eq 1 ] || fail "an argument does not end with status 1"

# --- The installed program on a private X server, started from another directory.
run_installed() {
  local home=$work/home config=$work/config elsewhere=$work/elsewhere
  mkdir -p "$home" "$config" "$elsewhere" "$work/fakebin"
  # The desktop's opener of the help pages, recording what it is asked to open.
  printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/fakebin/xdg-open"
  chmod +x "$work/fakebin/xdg-open"
  cd "$elsewhere" || return 1
  env -u ZOLT_HOME -u ZOLT_HELP_DIR -u LD_LIBRARY_PATH HOME="$home" XDG_CONFIG_HOME="$config" \
    PATH="$work/fakebin:$PATH" "$zolt" >"$work/zolt.log" 2>&1 &
  local pid=$! window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name 'Orbek' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    fail "the installed program shows no main window"
    cat "$work/zolt.log" >&2
    kill "$pid" 2>/dev/null
    return 1
  fi
  grep -q "$root$prefix/lib/libidlemon.so.1" "/proc/$pid/maps" ||
    fail "the program did not load the installed library"
  [ -f "$config/zolt/ZOLT.DAT" ] || fail "ZOLT.DAT is not in \$XDG_CONFIG_HOME/zolt/"
  ls "$installed/bin" "$elsewhere" | grep -qi 'zolt\.\(dat\|ini\)' &&
    fail "the program wrote its files beside itself or in the working directory"

  # Help button (the fifth tool button), then 目次(&C).
  xdotool windowactivate --sync "$window" mousemove --window "$window" 132 24 click 1
  sleep 0.5
  xdotool key c
  for _ in $(seq 1 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
  local page
  page=$(head -n1 "$work/opened" 2>/dev/null)
  page=${page#file://}
  if [ "$page" = "$installed/share/zolt/help/contents.html" ] && [ -f "$page" ]; then
    pass "help contents opened: $page"
  else
    fail "help page opened: '$page'"
  fi

  # START (it holds the focus) shows the bar, painted with the default picture: the picture's
  # own colours fill a good part of the screen shot.
  xdotool windowactivate --sync "$window" key space
  sleep 1.5
  import -window root "$work/shot.png"
  cp "$work/shot.png" "$build/test-install-shot.png"  # to look at when the check fails
  local picture_colours shot_pixels
  picture_colours=$(convert "$installed/share/zolt/mrbl_r8.bmp" -format %c histogram:info:- |
    grep -o '#[0-9A-F]\{6\}' | sort -u | tr '\n' ' ')
  shot_pixels=$(convert "$work/shot.png" -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\):.*\(#[0-9A-F]\{6\}\).*/\1 \2/p' |
    awk -v colours="$picture_colours" '
      BEGIN { n = split(colours, list, " "); for (i = 1; i <= n; i++) known[list[i]] = 1 }
      # Greys could be the bar frame or the text; the picture is rose.
      ($2 in known) && !(substr($2, 2, 2) == substr($2, 4, 2) && substr($2, 4, 2) == substr($2, 6, 2)) {
        sum += $1
      }
      END { print sum + 0 }')
  if [ "$shot_pixels" -gt 5000 ]; then
    pass "the bar shows the default pattern picture ($shot_pixels pixels of its colours)"
  else
    fail "the bar does not show the default pattern picture ($shot_pixels pixels of its colours)"
  fi
  xdotool key x
  sleep 0.5
  # The end of the session: the program saves its settings and ends.
  kill -TERM "$pid"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the program did not end on SIGTERM"
    kill -KILL "$pid"
  fi
  wait "$pid"
  [ -f "$config/zolt/ZOLT.INI" ] || fail "ZOLT.INI is not in \$XDG_CONFIG_HOME/zolt/ after the end"
  return 0
}
run_installed

# --- The Debian package: built by CPack, clean for lintian, holding every installed file.
(cd "$build" && rm -f zolt_*.deb && cpack -G DEB >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$build"/zolt_*.deb 2>/dev/null | head -n1)
if [ -n "$deb" ]; then
  lintian "$deb" >"$work/lintian.log" 2>&1
  grep -v 'running with root privileges' "$work/lintian.log"
  grep -q '^E:' "$work/lintian.log" && fail "lintian reports errors"
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort >"$work/deb.txt"
  sed "s|^$prefix/||" "$work/install_manifest.txt" | sort >"$work/manifest.txt"
  if diff "$work/manifest.txt" "$work/deb.txt" >"$work/diff.txt"; then
    pass "package $(basename "$deb"): $(wc -l <"$work/deb.txt") files, as installed"
  else
    cat "$work/diff.txt" >&2
    fail "the package's files differ from the installed ones (< installed, > package)"
  fi
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/applications/$app_id.desktop" |
    grep -qx 'Exec=/usr/bin/zolt' || fail "the package's desktop entry does not start /usr/bin/zolt"
  dpkg-deb -f "$deb" Depends | grep -q 'fonts-ipafont-gothic' || fail "no font dependencies"
  dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no library dependencies"
fi

if [ "$failures" -gt 0 ]; then
  echo "install tests: $failures failed"
  exit 1
fi
echo "install tests passed"
