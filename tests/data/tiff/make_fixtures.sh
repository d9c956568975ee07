#!/bin/sh
# Writes the TIFF fixtures with libtiff's own tools from the colour test photo:
#   rgb_lzw.tif, rgb_packbits.tif, rgb_deflate_tiled.tif - 8-bit RGB (ppm2tiff, tiffcp)
#   rgb_jpeg.tif    - JPEG-compressed YCbCr (tiffcp -c jpeg)
#   gray8.tif       - 8-bit grey (raw2tiff); gray16.tif - 16-bit grey whose low bytes differ
#                     from the high ones (raw2tiff)
#   rgba.tif        - RGB with a fourth sample (raw2tiff)
#   palette.tif     - 8-bit palette (tiffmedian)
#   multipage.tif   - two pages, the first the grey image (tiffcp)
#   truncated.tif   - rgb_lzw.tif cut in the middle of its strips
#   huge.tif        - a valid header declaring 100000 x 100000 in about 1 KB
# The small ones also seed the TIFF plug-in's fuzz target (tests/data/fuzz/TiffPluginFuzz).
# Needs libtiff-tools, netpbm and python3.
set -e
here=$(cd "$(dirname "$0")" && pwd)
source="$here/../colour/rose.png"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$here"
pngtopnm "$source" > "$tmp/rose.ppm"
ppm2tiff -c lzw "$tmp/rose.ppm" rgb_lzw.tif
ppm2tiff -c packbits "$tmp/rose.ppm" rgb_packbits.tif
tiffcp -c zip -t -w 32 -l 32 rgb_lzw.tif rgb_deflate_tiled.tif
tiffcp -c jpeg:90:r rgb_lzw.tif rgb_jpeg.tif
width=$(sed -n 2p "$tmp/rose.ppm" | cut -d' ' -f1)
height=$(sed -n 2p "$tmp/rose.ppm" | cut -d' ' -f2)
python3 - "$tmp" "$width" "$height" <<'PY'
import sys
tmp, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(tmp + "/rose.ppm", "rb").read()
pixels = data[len(data) - w * h * 3:]
gray = bytes((2 * pixels[i] + 3 * pixels[i + 1] + pixels[i + 2] + 3) // 6 for i in range(0, len(pixels), 3))
open(tmp + "/gray8.raw", "wb").write(gray)
rgba = bytearray()
for i in range(w * h):
    rgba += pixels[i * 3:i * 3 + 3] + bytes([(i * 5) % 256])
open(tmp + "/rgba.raw", "wb").write(bytes(rgba))
open(tmp + "/gray16.raw", "wb").write(b"".join(min(65535, v * 257 + (i % 7)).to_bytes(2, "little") for i, v in enumerate(gray)))
PY
raw2tiff -w "$width" -l "$height" -d byte -b 1 -p minisblack -c lzw "$tmp/gray8.raw" gray8.tif
raw2tiff -w "$width" -l "$height" -d short -b 1 -p minisblack -c zip -L "$tmp/gray16.raw" gray16.tif
raw2tiff -w "$width" -l "$height" -d byte -b 4 -p rgb -c lzw "$tmp/rgba.raw" rgba.tif
tiffmedian -c lzw rgb_lzw.tif palette.tif
tiffcp gray8.tif rgb_lzw.tif multipage.tif
size=$(stat -c %s rgb_lzw.tif)
head -c $((size / 2)) rgb_lzw.tif > truncated.tif
python3 - <<'PY'
import struct
# Little-endian TIFF, one IFD: 100000 x 100000 8-bit grey, one strip at offset 8.
entries = [(256, 4, 1, 100000), (257, 4, 1, 100000), (258, 3, 1, 8), (259, 3, 1, 1),
           (262, 3, 1, 1), (273, 4, 1, 8), (277, 3, 1, 1), (278, 4, 1, 100000), (279, 4, 1, 1000)]
ifd_offset = 8 + 1000
data = b"II*\x00" + struct.pack("<I", ifd_offset) + bytes(1000)
data += struct.pack("<H", len(entries))
for tag, kind, count, value in entries:
    data += struct.pack("<HHI", tag, kind, count) + (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value))
data += struct.pack("<I", 0)
open("huge.tif", "wb").write(data)
PY
corpus="$here/../fuzz/TiffPluginFuzz"
for name in gray8 gray16 palette rgb_jpeg rgba truncated huge; do
  cp "$name.tif" "$corpus/$name.tif"
done
