#!/usr/bin/python3
"""Writes the malformed files that showed reader faults into the fuzz corpora, where the corpus
replay test and the fuzz targets pick them up. Standard library only; run from anywhere:
    tests/data/fuzz/make_reliability_files.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour, *chunks):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(chunks)


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


IEND = chunk(b"IEND", b"")
# A small image's data: 4 rows of 4 grey pixels, filter byte 0 each.
SMALL_IDAT = chunk(b"IDAT", zlib.compress(b"\0\x10\x20\x30\x40" * 4, 9))

# A header and the end, no image data: nothing may be taken from unwritten memory.
write("PNGLoaderFuzz", "no_idat.png", png(64, 64, 8, 2, IEND))
# The end before the image data.
write("PNGLoaderFuzz", "iend_first.png", png(4, 4, 8, 0, IEND, SMALL_IDAT, IEND))
# Headers far wider than their few bytes of data could describe (row buffers must not be
# sized from them): RGBA 16-bit with one row, grey with three rows.
write("PNGLoaderFuzz", "wide_rgba16.png",
      png(536870912, 1, 16, 6, chunk(b"IDAT", zlib.compress(b"\0" * 16, 9)), IEND))
write("PNGLoaderFuzz", "wide_grey_3rows.png",
      png(536870912, 3, 8, 0, chunk(b"IDAT", zlib.compress(b"\0" * 16, 9)), IEND))
# Image data that ends after its first row.
write("PNGLoaderFuzz", "short_idat.png",
      png(4, 4, 8, 0, chunk(b"IDAT", zlib.compress(b"\0\x10\x20\x30\x40", 9)), IEND))
