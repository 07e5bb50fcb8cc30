#!/usr/bin/env bash
# Renders the menu icons zolt-<size>.png from zolt.svg (needs rsvg-convert, librsvg2-bin).
# Run after changing the drawing; the PNGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/../icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" zolt.svg -o "zolt-$size.png"
done
