#!/usr/bin/python3
"""PNG files that make a document window ask its questions after loading: a stated gamma of
1.0 (linear light, far from the display's 1/2.2) on a colour and a palette image, a gamma that
matches the display, and an alpha channel that is not uniform. Written chunk by chunk with zlib
so that exactly these chunks are present."""
import os
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(name, width, height, colour_type, rows, gamma=None, palette=None):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    body = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    if gamma is not None:
        body += chunk(b"gAMA", struct.pack(">I", gamma))
    if palette is not None:
        body += chunk(b"PLTE", bytes(c for entry in palette for c in entry))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    body += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(name, "wb") as f:
        f.write(body)


os.chdir(os.path.dirname(os.path.abspath(__file__)))
# Red, green and blue ramps across the whole byte range.
colour_rows = [[(x * 37 + y * 11 + c * 50) % 256 for x in range(8) for c in range(3)] for y in range(6)]
png("gamma_linear.png", 8, 6, 2, colour_rows, gamma=100000)
png("gamma_display.png", 8, 6, 2, colour_rows, gamma=45455)
palette = [(i * 60 % 256, i * 20, 255 - i * 30) for i in range(8)]
png("gamma_palette.png", 4, 4, 3, [[(x + y) % 8 for x in range(4)] for y in range(4)], gamma=100000, palette=palette)
# Alpha 0 at the left edge up to 255 at the right; colours as above.
alpha_rows = [[v for x in range(4) for v in ((x * 60) % 256, 200, (y * 90) % 256, x * 85)] for y in range(3)]
png("alpha.png", 4, 3, 6, alpha_rows)
