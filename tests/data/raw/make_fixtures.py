#!/usr/bin/python3
"""Makes the raw pixel data fixtures.

colour.ppm, grey.pgm   the source images (deterministic patterns, 11 x 6 pixels)
colour_rgb.dat         ImageMagick "rgb:"  dump of colour.ppm (red, green, blue per pixel)
colour_bgr.dat         ImageMagick "bgr:"  dump (blue, green, red per pixel)
colour_bgr_planes.dat  ImageMagick's separated channels in reverse order: a blue, a green, a red plane
                       (ImageMagick 6 writes "bgr:" with -interlace plane red plane first)
colour_rgb_planes.dat  ImageMagick "rgb:" with -interlace plane (a red, a green, a blue plane)
grey_gray.dat          ImageMagick "gray:" dump of grey.pgm
colour_bgr_header.dat  17 bytes of header text, then the "bgr:" dump
Run from this folder: /usr/bin/python3 make_fixtures.py (needs ImageMagick 6).
"""
import os
import struct
import subprocess

IM = "/usr/bin/convert-im6.q16"
HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 11, 6


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def dump(source, target, *options):
    return subprocess.run([IM, os.path.join(HERE, source), *options, "-depth", "8", target + ":-"],
                          check=True, capture_output=True).stdout


colour = bytes(v & 0xFF for y in range(H) for x in range(W) for v in (x * 23 + y, y * 41 + 7, (x * y * 13) ^ 0x5A))
write("colour.ppm", b"P6\n%d %d\n255\n" % (W, H) + colour)
write("grey.pgm", b"P5\n%d %d\n255\n" % (W, H) + bytes((x * 29 + y * 7) & 0xFF for y in range(H) for x in range(W)))

write("colour_rgb.dat", dump("colour.ppm", "rgb"))
write("colour_bgr.dat", dump("colour.ppm", "bgr"))
write("colour_bgr_planes.dat", dump("colour.ppm", "gray", "-separate", "-reverse", "-append"))
write("colour_rgb_planes.dat", dump("colour.ppm", "rgb", "-interlace", "plane"))
write("grey_gray.dat", dump("grey.pgm", "gray"))
write("colour_bgr_header.dat", b"raw header 17 byt" + dump("colour.ppm", "bgr"))

# The dumps must hold exactly the source's samples, in their order.
assert open(os.path.join(HERE, "colour_rgb.dat"), "rb").read() == colour


# Seeds of the raw reader's fuzz target (tests/data/fuzz/RAWFuzz/): the dumps above, an empty
# file, and setups in the first 13 bytes (width, height, header as little-endian int32, then
# bit 0 = 24-bit, bit 1 = interleaved) that are planar, too large, negative or past the end.
CORPUS = os.path.join(HERE, "..", "fuzz", "RAWFuzz")
os.makedirs(CORPUS, exist_ok=True)
for name in ("colour_bgr.dat", "grey_gray.dat", "colour_bgr_header.dat"):
    with open(os.path.join(HERE, name), "rb") as f:
        data = f.read()
    with open(os.path.join(CORPUS, name), "wb") as f:
        f.write(data)
seeds = {
    "empty.dat": b"",
    "planar_2x2.dat": struct.pack("<iiiB", 2, 2, 13, 1) + bytes(range(12)),
    "interleaved_3x1.dat": struct.pack("<iiiB", 3, 1, 13, 3) + bytes(range(9)),
    "huge_size.dat": struct.pack("<iiiB", 32768, 32768, 0, 1) + bytes(64),
    "negative.dat": struct.pack("<iiiB", -5, 7, -1, 0) + bytes(64),
    "header_past_end.dat": struct.pack("<iiiB", 1, 1, 2000000000, 0) + bytes(64),
}
for name, data in seeds.items():
    with open(os.path.join(CORPUS, name), "wb") as f:
        f.write(data)
print("fixtures written")
