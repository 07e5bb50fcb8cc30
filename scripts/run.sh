#!/usr/bin/env bash
# Sets everything up, builds ZOLT and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
if [ -x build/zolt ]; then
  exec build/zolt "$@"
fi
echo "Built everything in build/ (libidlemon.so, the logic library, tests); the main window is not there yet."
