#!/bin/sh
# PSNR (dB) of ImageMagick's own 256-colour reduction of the rose photo, with and without
# Floyd-Steinberg diffusion: the marks our quantiser is held to. Needs ImageMagick 6.
set -e
here=$(dirname "$0")
rose="$here/../colour/rose.png"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
psnr() { compare -metric PSNR "$rose" "$1" null: 2>&1 || true; }
convert "$rose" -dither FloydSteinberg -colors 256 "PNG24:$tmp/fs.png"
convert "$rose" +dither -colors 256 "PNG24:$tmp/none.png"
{
  echo "floyd-steinberg $(psnr "$tmp/fs.png")"
  echo "nearest $(psnr "$tmp/none.png")"
} > "$here/rose_256_psnr.txt"
