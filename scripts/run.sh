#!/usr/bin/env bash
# Sets everything up, builds ZOLT (the program and libidlemon.so) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh --target zolt
if [ -z "${DISPLAY:-}" ]; then
  echo "ZOLT is built (build/zolt) but needs an X display: set DISPLAY, or try" >&2
  echo "  scripts/with-xvfb.sh build/zolt" >&2
  exit 1
fi
exec build/zolt "$@"
