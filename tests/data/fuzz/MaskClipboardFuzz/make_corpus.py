#!/usr/bin/python3
"""Seeds for MaskClipboardFuzz: four bytes of box size (width, height, little-endian 16-bit)
followed by a clipboard payload. Standard library only; run from this folder."""
import struct


def dib(width, height, bits, rows, table=256):
    row_size = (width * bits + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, row_size * abs(height), 0, 0, table, 0)
    colours = b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(table))
    return header + colours + rows


def box(width, height, payload):
    return struct.pack("<HH", width, height) + payload


def mask_rows(width, height):
    row_size = (width + 3) // 4 * 4
    return b"".join(bytes((x * 37 + y * 11) & 0xFF for x in range(width)).ljust(row_size, b"\0") for y in range(height))


SEEDS = {
    "mask-5x3.seed": box(5, 3, dib(5, 3, 8, mask_rows(5, 3))),
    "mask-topdown.seed": box(4, 2, dib(4, -2, 8, mask_rows(4, 2))),
    "mask-wrong-box.seed": box(6, 3, dib(5, 3, 8, mask_rows(5, 3))),
    "mask-short.seed": box(5, 3, dib(5, 3, 8, mask_rows(5, 3))[:-3]),
    "mask-24bit.seed": box(2, 2, dib(2, 2, 24, b"\0" * 16, table=0)),
    "mask-small-table.seed": box(5, 3, dib(5, 3, 8, mask_rows(5, 3), table=2)),
}

for name, data in SEEDS.items():
    with open(name, "wb") as out:
        out.write(data)
