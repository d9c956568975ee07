#!/bin/sh
# Writes the WebP seeds of the plug-in's fuzz target with libwebp's own encoder from a 24x16 cut
# of the colour test photo: lossy.webp, lossless.webp, and truncated.webp (lossy.webp cut in
# the middle). Needs webp (cwebp) and ImageMagick.
set -e
here=$(cd "$(dirname "$0")" && pwd)
corpus="$here/../fuzz/WebPPluginFuzz"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert "$here/../colour/rose.png" -crop 24x16+20+10 +repage "$tmp/small.png"
cwebp -quiet -q 80 "$tmp/small.png" -o "$corpus/lossy.webp"
cwebp -quiet -lossless "$tmp/small.png" -o "$corpus/lossless.webp"
size=$(stat -c %s "$corpus/lossy.webp")
head -c $((size / 2)) "$corpus/lossy.webp" > "$corpus/truncated.webp"
