#!/usr/bin/python3
"""Writes PNG fuzz seeds of just over a megapixel, large enough for the reader to inflate on a
second thread while it unfilters: a grey image whose rows cycle through the five filter types,
and the same image with a bad filter type half-way down. Both stay small (smooth content)."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "PNGLoaderFuzz")
width, height = 1024, 1040


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def grey_png(bad_filter_row=None):
    raw = bytearray()
    for y in range(height):
        raw.append(7 if y == bad_filter_row else y % 5)
        raw.extend(((x // 64 + y // 64) & 3) for x in range(width))
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


with open(os.path.join(out, "large_grey_all_filters.png"), "wb") as f:
    f.write(grey_png())
with open(os.path.join(out, "large_grey_bad_filter.png"), "wb") as f:
    f.write(grey_png(bad_filter_row=520))
