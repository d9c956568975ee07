#!/usr/bin/python3
"""Makes the small metafiles that show faults once found in real drawings, record by record, and
puts them both beside the tests that read them and into the fuzz corpora as seeds:

- bezier_circle_path.emf: a circle of radius 40 around (50, 50) drawn in a path as four curves
  from the current position, one record each, and filled black.
- mask_pair.emf: a blue picture, then a bitmap's transparent-drawing pair: a mask ANDed in (black
  where the sprite is, white elsewhere), then the sprite ORed in (red where it is, black
  elsewhere). The left half should come out red, the right half stay blue.
- many_clip_regions.emf: an 800 x 600 picture whose clip is set 39 times to the whole picture,
  then a red square from (100, 100) to (200, 200).
- short_colour_table.emf: a 10 x 10 8-bit bitmap whose header declares the full table of 256
  colours while the record holds 100, drawn at the left of a 20 x 10 picture, then a red square
  on the right half.
- huge_frame_small_file.emf: 168 bytes whose frame makes a picture of 20291217 x 17 pixels.
- inch_one.wmf: 66 bytes whose placeable header says one unit is an inch, bounds 200 x 150.
- inch_small_shapes.wmf: a few shapes on bounds of 2000 x 1500 units at 10 units an inch.
- many_saved_states.wmf: 3000 saves of the drawing state in a row, then a red rectangle from
  (10, 10) to (70, 50) of an 80 x 60 window.
Run from this folder: /usr/bin/python3 make_fault_fixtures.py
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FUZZ = os.path.join(HERE, "..", "fuzz")
sys.path.insert(0, FUZZ)
from make_metafile_corpora import emf, emf_record, emf_stretch, ints, wmf, wmf_record, words  # noqa: E402

BLACK_BRUSH = struct.pack("<I", 0x80000004)
NULL_PEN = struct.pack("<I", 0x80000008)
SRCAND = 0x008800C6
SRCPAINT = 0x00EE0086


def dib24(rows):
    """A 24-bit packed bitmap of rows (top row first) of (red, green, blue) pixels."""
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) // 4 * 4
    data = b""
    for row in reversed(rows):
        line = b"".join(bytes([b, g, r]) for r, g, b in row)
        data += line.ljust(stride, b"\0")
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0) + data


def select_stock(handle):
    return emf_record(37, handle)


def solid_brush(slot, colour_ref):
    return [emf_record(39, ints(slot, 0, colour_ref, 0)), emf_record(37, ints(slot))]


def bezier_circle_path():
    # Quarter circles as cubic curves: controls 0.5523 of the radius along the tangents.
    k = 22
    quarters = [[(90, 50 + k), (50 + k, 90), (50, 90)], [(50 - k, 90), (10, 50 + k), (10, 50)],
                [(10, 50 - k), (50 - k, 10), (50, 10)], [(50 + k, 10), (90, 50 - k), (90, 50)]]
    curves = [emf_record(5, ints(0, 0, 0, 0, 3) + b"".join(ints(x, y) for x, y in quarter)) for quarter in quarters]
    records = [select_stock(BLACK_BRUSH), select_stock(NULL_PEN), emf_record(59, b""), emf_record(27, ints(90, 50))]
    records += curves + [emf_record(61, b""), emf_record(60, b""), emf_record(62, ints(0, 0, 0, 0))]
    return emf(records, 100, 100)


def mask_pair():
    black, white, red = (0, 0, 0), (255, 255, 255), (255, 0, 0)
    mask = dib24([[black] * 4 + [white] * 4] * 4)
    sprite = dib24([[red] * 4 + [black] * 4] * 4)
    records = solid_brush(1, 0xFF0000) + [select_stock(NULL_PEN), emf_record(43, ints(0, 0, 8, 4)),
                                          emf_stretch(0, 0, 8, 4, mask, rop=SRCAND),
                                          emf_stretch(0, 0, 8, 4, sprite, rop=SRCPAINT)]
    return emf(records, 8, 4, handles=2)


def many_clip_regions():
    whole = ints(48, 5, 32, 1, 1, 16, 0, 0, 800, 600, 0, 0, 800, 600)
    records = [emf_record(75, whole)] * 39
    records += solid_brush(1, 0x0000FF) + [select_stock(NULL_PEN), emf_record(43, ints(100, 100, 200, 200))]
    return emf(records, 800, 600, handles=2)


def short_colour_table():
    table = b"".join(bytes([i, i, i, 0]) for i in range(100))
    rows = bytes(i % 100 for i in range(12 * 10))
    header = struct.pack("<IiiHHIIiiII", 40, 10, 10, 1, 8, 0, len(rows), 3780, 3780, 0, 0)
    bitmap = emf_stretch(0, 0, 10, 10, header + table + rows, table_entries=100)
    records = [bitmap] + solid_brush(1, 0x0000FF) + [select_stock(NULL_PEN), emf_record(43, ints(10, 0, 20, 10))]
    return emf(records, 20, 10, handles=2)


def huge_frame():
    width, height = 20291217, 17
    frame = (round(width * 2540 / 96) - 1, round(height * 2540 / 96) - 1)
    records = solid_brush(1, 0x0000FF) + [emf_record(43, ints(0, 0, 50, 10))]
    return emf(records, 100, 100, frame=frame, handles=2)


def inch_one():
    return wmf([wmf_record(0x020B, words(0, 0)), wmf_record(0x020C, words(150, 200))], 200, 150, inch=1)


def inch_small_shapes():
    records = [wmf_record(0x020B, words(0, 0)), wmf_record(0x020C, words(1500, 2000)),
               wmf_record(0x02FC, struct.pack("<H", 0) + bytes([200, 30, 30, 0]) + struct.pack("<H", 0)),
               wmf_record(0x012D, words(0))]
    for i in range(20):
        records.append(wmf_record(0x041B, words(1400 - i * 10, 1900 - i * 10, 100 + i * 10, 100 + i * 10)))
        records.append(wmf_record(0x0418, words(1300 - i * 10, 1800 - i * 10, 200 + i * 10, 200 + i * 10)))
    return wmf(records, 2000, 1500, inch=10)


def many_saved_states():
    window = [wmf_record(0x020B, words(0, 0)), wmf_record(0x020C, words(60, 80))]
    red_brush = [wmf_record(0x02FC, struct.pack("<H", 0) + bytes([255, 0, 0, 0]) + struct.pack("<H", 0)),
                 wmf_record(0x012D, words(0))]
    records = window + red_brush + [wmf_record(0x001E)] * 3000 + [wmf_record(0x041B, words(50, 70, 10, 10))]
    return wmf(records, 80, 60)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    emfs = {"bezier_circle_path.emf": bezier_circle_path(), "mask_pair.emf": mask_pair(),
            "many_clip_regions.emf": many_clip_regions(), "short_colour_table.emf": short_colour_table(),
            "huge_frame_small_file.emf": huge_frame()}
    wmfs = {"inch_one.wmf": inch_one(), "inch_small_shapes.wmf": inch_small_shapes(),
            "many_saved_states.wmf": many_saved_states()}
    for name, data in emfs.items():
        write(HERE, name, data)
        write(os.path.join(FUZZ, "EMFFuzz"), name, data)
    for name, data in wmfs.items():
        write(HERE, name, data)
        write(os.path.join(FUZZ, "WMFFuzz"), name, data)
