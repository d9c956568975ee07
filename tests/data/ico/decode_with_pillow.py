#!/usr/bin/python3
"""Prints Pillow's decode of the first image of an icon or cursor file as a binary PPM, with
magenta where the image is transparent (alpha 0). Used by the tests as an outside decoder."""
import io
import sys

from PIL import IcoImagePlugin

with open(sys.argv[1], "rb") as f:
    data = f.read()
data = data[:2] + b"\x01\x00" + data[4:]  # Pillow reads cursors as icons: same layout
image = IcoImagePlugin.IcoFile(io.BytesIO(data)).getimage((data[6] or 256, data[7] or 256)).convert("RGBA")
out = bytearray()
for r, g, b, a in image.getdata():
    out += bytes((255, 0, 255) if a == 0 else (r, g, b))
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % image.size + bytes(out))
