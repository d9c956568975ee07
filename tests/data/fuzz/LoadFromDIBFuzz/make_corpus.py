#!/usr/bin/env python3
"""Seeds for the DIB reader's fuzz target: the ImageMagick BMP fixtures of the image tests
without their 14-byte file header, and a few hand-made DIBs for the paths ImageMagick does
not write (16-bit 5-5-5, bit fields after and inside the header, 32 bits, a short table,
run-length 4-bit codes)."""
import glob, os, struct

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, "..", "..", "image")
for path in sorted(glob.glob(os.path.join(fixtures, "*.bmp"))):
    name = os.path.splitext(os.path.basename(path))[0]
    with open(path, "rb") as f:
        data = f.read()[14:]
    with open(os.path.join(here, name + ".dib"), "wb") as f:
        f.write(data)

def header(size=40, w=2, h=2, bits=24, compression=0, colors=0):
    b = bytearray(size)
    struct.pack_into("<IiiHHI", b, 0, size, w, h, 1, bits, compression)
    struct.pack_into("<I", b, 32, colors)
    return b

seeds = {
    "rgb555": header(bits=16) + bytes([0xFF, 0x7F, 0x00, 0x7C] * 2),
    "fields565": header(bits=16, compression=3) + struct.pack("<III", 0xF800, 0x07E0, 0x1F)
                 + bytes([0xFF, 0xFF, 0x00, 0xF8] * 2),
    "v5fields": None,
    "bgrx32-topdown": header(bits=32, h=-2) + bytes(range(16)),
    "pal8-short-table": header(bits=8, w=3, h=1, colors=2) + bytes([1, 2, 3, 0, 4, 5, 6, 0]) + bytes([1, 0, 9, 0]),
}
seeds["rle4"] = (header(w=5, h=3, bits=4, compression=2, colors=4)
                 + bytes([0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0])
                 + bytes([5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 2, 1, 1, 2, 0x33, 0, 1]))
v5 = header(size=124, bits=32, compression=3)
struct.pack_into("<III", v5, 40, 0xFF0000, 0xFF00, 0xFF)
seeds["v5fields"] = v5 + bytes(range(16))
for name, data in seeds.items():
    with open(os.path.join(here, name + ".dib"), "wb") as f:
        f.write(bytes(data))
