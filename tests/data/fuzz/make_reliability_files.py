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


def png_interlaced(width, height, data):
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) +
            chunk(b"IEND", b""))


def adam7_size(width, height, channels):
    """Bytes of the filtered data of an interlaced image: every pass's rows with their filter byte."""
    total = 0
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
                           (0, 1, 1, 2)):
        columns = (width - x0 + dx - 1) // dx
        rows = (height - y0 + dy - 1) // dy
        if columns and rows:
            total += rows * (1 + columns * channels)
    return total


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

# A valid interlaced image of 3000 x 3000 black pixels in 27 KB: loading it needs its pass buffers
# besides the image, which a small address space cannot hold ("Out of memory", never a crash).
write(os.path.join("..", "png"), "interlaced_black_3000.png",
      png_interlaced(3000, 3000, bytes(adam7_size(3000, 3000, 3))))
