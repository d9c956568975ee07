#!/bin/sh
# Makes the BMP fixtures of the image-model tests with ImageMagick, and ImageMagick's own
# decode of each (<name>.ppm) as the reference the tests compare against.
# Top-down files are made from ImageMagick's bottom-up output by negating the height and
# reversing the rows (ImageMagick does not write top-down BMPs); their references are again
# ImageMagick's decode of the flipped file.
set -eu
cd "$(dirname "$0")"

python3 - <<'PY'
import random
random.seed(7)
w, h = 13, 6   # 13 pixels: 24-bit rows need one padding byte, 8-bit rows three
data = bytes(random.randrange(256) for _ in range(w * h * 3))
open("source.ppm", "wb").write(b"P6 %d %d 255\n" % (w, h) + data)
PY

convert source.ppm -compress None BMP3:rgb24.bmp
convert source.ppm -compress None BMP:rgb24-v5.bmp
convert source.ppm -colors 40 -type Palette -compress None BMP3:pal8.bmp
convert source.ppm -colors 40 -type Palette -compress None BMP:pal8-v5.bmp
convert source.ppm -colorspace Gray -type Palette -compress None BMP3:gray8.bmp
convert source.ppm -colors 12 -type Palette -compress None BMP3:pal4.bmp
convert source.ppm -monochrome -compress None BMP3:mono1.bmp
convert source.ppm -colors 40 -type Palette -compress RLE BMP3:pal8-rle.bmp

python3 - <<'PY'
import struct
def flip(src, dst):
    b = bytearray(open(src, "rb").read())
    offset, = struct.unpack_from("<I", b, 10)
    width, height = struct.unpack_from("<ii", b, 18)
    bits, = struct.unpack_from("<H", b, 28)
    row = (width * bits + 31) // 32 * 4
    rows = [bytes(b[offset + i * row: offset + (i + 1) * row]) for i in range(height)]
    b[offset: offset + row * height] = b"".join(reversed(rows))
    struct.pack_into("<i", b, 22, -height)
    open(dst, "wb").write(b)
flip("rgb24.bmp", "rgb24-topdown.bmp")
flip("pal8.bmp", "pal8-topdown.bmp")
PY

for f in rgb24 rgb24-v5 pal8 pal8-v5 gray8 pal4 mono1 rgb24-topdown pal8-topdown; do
  convert "$f.bmp" -depth 8 "ppm:$f.ppm"
done
rm source.ppm
