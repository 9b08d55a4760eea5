#!/bin/sh
# Regenerate the hicolor PNG icons from the SVG sources (needs rsvg-convert,
# Debian package librsvg2-bin). Run from anywhere; the PNGs are committed.
set -eu
cd "$(dirname "$0")"
id=com.brindlecote.Kelvarin

render() { # <source.svg> <size>
    dir="hicolor/$2x$2/apps"
    mkdir -p "$dir"
    rsvg-convert --width="$2" --height="$2" --format=png "$1" -o "$dir/$id.png"
}

for size in 256 128 48 32; do
    render kelvarin.svg "$size"
done
# The small sizes have their own pixel-aligned drawings.
render kelvarin-24.svg 24
render kelvarin-16.svg 16

mkdir -p hicolor/scalable/apps
cp kelvarin.svg "hicolor/scalable/apps/$id.svg"
