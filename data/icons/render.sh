#!/bin/sh
# SPDX-License-Identifier: MIT
# Regenerate the icon images kelvarin-<size>.png from the SVG sources (needs rsvg-convert,
# Debian package librsvg2-bin), one for each size in KELVARIN_ICON_SIZES (cmake/Identity.cmake).
# A size with a pixel-aligned drawing of its own (kelvarin-<size>.svg) is rendered from that,
# the others from kelvarin.svg. Run from anywhere; the PNGs are committed.
set -eu
cd "$(dirname "$0")"
sizes=$(sed -n 's/^set(KELVARIN_ICON_SIZES \([0-9 ]*\)).*/\1/p' ../../cmake/Identity.cmake)
[ -n "$sizes" ] || { echo "no KELVARIN_ICON_SIZES in cmake/Identity.cmake" >&2; exit 1; }

for size in $sizes; do
    source=kelvarin.svg
    [ -f "kelvarin-$size.svg" ] && source="kelvarin-$size.svg"
    rsvg-convert --width="$size" --height="$size" --format=png "$source" -o "kelvarin-$size.png"
done
