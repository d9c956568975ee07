#!/usr/bin/python3
"""Makes the seed corpora of WMFFuzz and EMFFuzz: small Windows and enhanced metafiles built by
hand, well-formed (a bitmap stretched over the picture, 24-bit, 8-bit and run-length coded;
vector drawing with brushes, pens, polygons, ellipses, curves, arcs, dashed pens and text, text in
a font) and malformed on purpose (cut inside a record, records of impossible sizes, bitmaps larger
than their record, point lists longer than their record, curves of the wrong point count, pictures
far beyond the image limit, many bitmap records, many curves reaching far outside, a pen stretched
to thousands of pixels, text in a deleted font).
Run from this folder: /usr/bin/python3 make_metafile_corpora.py
"""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def dib(width, height, bits=24, seed=1, rle=False):
    """A packed bitmap: 40-byte header, colour table for 8 bits, rows bottom-up."""
    rnd = random.Random(seed)
    if bits == 8:
        table = b"".join(bytes([rnd.randrange(256), rnd.randrange(256), rnd.randrange(256), 0]) for _ in range(256))
        if rle:
            rows = b"".join(bytes([width, rnd.randrange(256), 0, 0]) for _ in range(height)) + b"\x00\x01"
        else:
            stride = (width + 3) // 4 * 4
            rows = bytes(rnd.randrange(256) for _ in range(stride * height))
    else:
        table = b""
        stride = (width * 3 + 3) // 4 * 4
        rows = bytes(rnd.randrange(256) for _ in range(stride * height))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 1 if rle else 0, len(rows), 3780, 3780,
                         256 if bits == 8 else 0, 0)
    return header + table + rows


# Windows metafiles ------------------------------------------------------------------------

def wmf_record(function, params=b""):
    if len(params) % 2:
        params += b"\x00"
    return struct.pack("<IH", 3 + len(params) // 2, function) + params


def words(*values):
    return struct.pack("<%dh" % len(values), *values)


def placeable(right, bottom, inch=96):
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, right, bottom, inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    return head + struct.pack("<H", checksum)


def wmf(records, right=None, bottom=None, inch=96, objects=4):
    body = b"".join(records) + wmf_record(0)
    largest = max(struct.unpack_from("<I", r)[0] for r in records + [wmf_record(0)])
    header = struct.pack("<HHHIHIH", 2, 9, 0x0300, (18 + len(body)) // 2, objects, largest, 0)
    return (placeable(right, bottom, inch) if right is not None else b"") + header + body


def stretch(width, height, bitmap):
    return wmf_record(0x0F43, struct.pack("<IH", 0x00CC0020, 0) + words(height, width, 0, 0, height, width, 0, 0) +
                      bitmap)


def vector_records():
    colour = lambda r, g, b: bytes([r, g, b, 0])
    return [
        wmf_record(0x020B, words(0, 0)),                       # window origin
        wmf_record(0x020C, words(60, 80)),                     # window extent
        wmf_record(0x02FC, struct.pack("<H", 0) + colour(200, 30, 30) + struct.pack("<H", 0)),  # brush
        wmf_record(0x012D, words(0)),                          # select it
        wmf_record(0x02FA, struct.pack("<Hhh", 0, 2, 0) + colour(0, 0, 255)),  # pen
        wmf_record(0x012D, words(1)),
        wmf_record(0x041B, words(50, 70, 10, 10)),             # rectangle (bottom, right, top, left)
        wmf_record(0x0418, words(40, 60, 20, 20)),             # ellipse
        wmf_record(0x0324, words(3, 5, 5, 40, 5, 20, 30)),     # polygon
        wmf_record(0x0538, words(2, 3, 3, 0, 0, 10, 0, 5, 9, 60, 50, 70, 50, 65, 58)),  # poly-polygon
        wmf_record(0x0214, words(55, 2)),                      # move to (y, x)
        wmf_record(0x0213, words(2, 75)),                      # line to (y, x)
        wmf_record(0x0521, words(2) + b"Hi" + words(30, 30)),  # text
        wmf_record(0x01F0, words(0)),
        wmf_record(0x01F0, words(1)),
    ]


def stretched_thick_pen():
    """A picture 192 times wider than its window: the 20-unit pen becomes thousands of pixels."""
    return [
        wmf_record(0x020B, words(0, 0)),
        wmf_record(0x020C, words(60, 80)),
        wmf_record(0x02FA, struct.pack("<Hhh", 0, 20, 0) + bytes([0, 0, 255, 0])),
        wmf_record(0x012D, words(0)),
        wmf_record(0x0214, words(0, 0)),
        wmf_record(0x0213, words(60, 80)),
    ]


def text_records(delete_font):
    """A font, selected (and deleted again if asked), then both kinds of text record."""
    font = words(30, 0, 0, 0, 400) + bytes(8) + b"Arial\0"
    records = [
        wmf_record(0x02FB, font),
        wmf_record(0x012D, words(0)),
        wmf_record(0x0209, bytes([200, 0, 0, 0])),                       # text colour
        wmf_record(0x0521, words(5) + b"Hello\0" + words(20, 20)),       # text (y, x after it)
        wmf_record(0x0A32, words(60, 20, 3, 6, 0, 0, 100, 90) + b"abc\0" + words(9, 9, 9)),  # clipped text, widths
    ]
    if delete_font:
        records.insert(2, wmf_record(0x01F0, words(0)))
    return records


def wmf_seeds():
    photo = dib(9, 5, 24, seed=3)
    ours = wmf([wmf_record(0x020B, words(0, 0)), wmf_record(0x020C, words(5, 9)), stretch(9, 5, photo)], 9, 5)
    seeds = {
        "ours_24bit.wmf": ours,
        "ours_8bit.wmf": wmf([stretch(7, 4, dib(7, 4, 8, seed=4))], 7, 4),
        "rle8_bitmap.wmf": wmf([stretch(6, 3, dib(6, 3, 8, seed=5, rle=True))], 6, 3),
        "plain_vector.wmf": wmf(vector_records()),
        "placeable_vector.wmf": wmf(vector_records(), 80, 60),
        "with_escape.wmf": wmf([wmf_record(0x0626, words(15, 4) + b"ABCD"), stretch(9, 5, photo)], 9, 5),
        "cut_in_bitmap.wmf": ours[:-20],
        "record_of_two_words.wmf": wmf([struct.pack("<IH", 2, 0x0103)], 9, 5),
        "record_past_end.wmf": wmf([struct.pack("<IH", 0x7FFFFFFF, 0x0103)], 9, 5),
        "huge_bounds.wmf": wmf([], 32767, 32767, inch=1),
        "zero_inch.wmf": wmf([stretch(9, 5, photo)], 9, 5, inch=0),
        "bitmap_larger_than_record.wmf": wmf([stretch(9, 5, photo[:40] + b"\x00" * 8)], 9, 5),
        "polygon_too_long.wmf": wmf([wmf_record(0x0324, words(500, 1, 1, 2, 2))]),
        "polypolygon_too_long.wmf": wmf([wmf_record(0x0538, words(2, 300, 300, 1, 1))]),
        "many_stretches.wmf": wmf([stretch(1, 1, dib(1, 1, 24))] * 200, 200, 200),
        "no_objects_slot.wmf": wmf(vector_records(), 80, 60, objects=0),
        "stretched_thick_pen.wmf": wmf(stretched_thick_pen(), 15360, 80),
        "text_in_font.wmf": wmf(text_records(delete_font=False), 200, 100),
        "text_font_deleted.wmf": wmf(text_records(delete_font=True), 200, 100),
    }
    return seeds


# Enhanced metafiles -------------------------------------------------------------------------

def emf_record(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def emf_stretch(x, y, width, height, bitmap, bits_offset_shift=0, rop=0x00CC0020, table_entries=None):
    """A stretched bitmap record; the colour table of an 8-bit bitmap is taken as 256 entries
    unless Table_entries says how many the bitmap holds."""
    entries = 256 if table_entries is None else table_entries
    info = bitmap[:40 + (4 * entries if struct.unpack_from("<H", bitmap, 14)[0] == 8 else 0)]
    bits = bitmap[len(info):]
    fixed = struct.pack("<iiii", x, y, x + width - 1, y + height - 1) + struct.pack(
        "<iiiiiiIIIIIIii", x, y, 0, 0, width, height, 80, len(info), 80 + len(info) + bits_offset_shift, len(bits), 0,
        rop, width, height)
    return struct.pack("<II", 81, 80 + len(info) + len(bits)) + fixed + info + bits


def emf(records, width, height, frame=None, handles=1):
    if frame is None:
        frame = (round(width * 2540 / 96) - 1, round(height * 2540 / 96) - 1)
    end = emf_record(14, struct.pack("<III", 0, 16, 20))
    body = b"".join(records) + end
    header = struct.pack("<II", 1, 88) + struct.pack("<iiii", 0, 0, width - 1, height - 1) + struct.pack(
        "<iiii", 0, 0, frame[0], frame[1]) + struct.pack("<IIIIHHIIIiiii", 0x464D4520, 0x10000, 88 + len(body),
                                                         len(records) + 2, handles, 0, 0, 0, 0, 960, 960, 254, 254)
    return header + body


def ints(*values):
    return struct.pack("<%di" % len(values), *values)


def emf_points(kind, points, count=None, short=False):
    """A polygon or polyline record: empty bounds, count, then 32- or 16-bit points."""
    packed = b"".join(struct.pack("<hh" if short else "<ii", x, y) for x, y in points)
    return emf_record(kind, ints(0, 0, 0, 0, len(points) if count is None else count) + packed)


def emf_point_lists(kind, lists, short=False, total=None):
    flat = [p for points in lists for p in points]
    packed = b"".join(struct.pack("<hh" if short else "<ii", x, y) for x, y in flat)
    counts = ints(*[len(points) for points in lists])
    return emf_record(kind, ints(0, 0, 0, 0, len(lists), len(flat) if total is None else total) + counts + packed)


def emf_vector_records():
    star = [(50, 0), (79, 90), (2, 35), (98, 35), (21, 90)]
    return [
        emf_record(17, ints(8)),                                   # anisotropic mapping
        emf_record(9, ints(100, 100)),                             # window extent
        emf_record(11, ints(80, 60)),                              # viewport extent
        emf_record(10, ints(0, 0)), emf_record(12, ints(0, 0)),    # origins
        emf_record(39, ints(1, 0, 0x3020C0, 0)),                   # solid brush in slot 1
        emf_record(37, ints(1)),
        emf_record(38, ints(2, 0, 3, 0, 0xFF0000)),                # pen three units wide
        emf_record(37, ints(2)),
        emf_record(43, ints(10, 10, 60, 50)),                      # rectangle
        emf_record(42, ints(20, 20, 90, 80)),                      # ellipse
        emf_record(33, b""),                                       # save the state
        emf_record(19, ints(2)),                                   # winding fill
        emf_points(86, star, short=True),
        emf_record(34, ints(-1)),
        emf_point_lists(91, [[(0, 0), (40, 0), (40, 40), (0, 40)], [(10, 10), (30, 10), (30, 30)]], short=True),
        emf_record(95, ints(3, 0, 0, 0, 0, 0x10000, 6, 0, 0x00FF00, 0, 0)),  # extended pen
        emf_record(37, ints(3)),
        emf_points(4, [(5, 95), (50, 60), (95, 95)]),
        emf_record(27, ints(0, 99)), emf_record(54, ints(99, 0)),
        emf_points(89, [(10, 90), (90, 90)], short=True),
        emf_record(40, ints(2)),
        emf_record(37, struct.pack("<I", 0x80000005)), emf_record(37, struct.pack("<I", 0x80000008)),
        emf_points(3, star),
    ]


def emf_geometry_records():
    """World transforms, a path, clipping, raster operations, pixels and block transfers."""
    photo = dib(2, 2, 24, seed=6)
    info, bits = photo[:40], photo[40:]
    no_transform = struct.pack("<6f", 1, 0, 0, 1, 0, 0)
    stretch_blt = struct.pack("<iiiiiiiiIii", 0, 0, 0, 0, 5, 5, 20, 10, 0x00CC0020, 0, 0) + no_transform + \
        struct.pack("<IIIIIIii", 0, 0, 108, len(info), 108 + len(info), len(bits), 2, 2) + info + bits
    return [
        emf_record(39, ints(1, 0, 0x3020C0, 0)), emf_record(37, ints(1)),
        emf_record(38, ints(2, 0, 2, 0, 0xFF0000)), emf_record(37, ints(2)),
        emf_record(33, b""),
        emf_record(35, struct.pack("<6f", 0.7, 0.7, -0.7, 0.7, 40, 5)),        # turned by an eighth
        emf_record(36, struct.pack("<6fI", 1.5, 0, 0, 1, 0, 0, 2)),            # left multiply
        emf_record(43, ints(0, 0, 30, 20)), emf_record(42, ints(5, 5, 25, 15)),
        emf_record(34, ints(-1)),
        emf_record(59, b""), emf_record(27, ints(10, 10)), emf_record(54, ints(70, 15)),
        emf_points(87, [(60, 50), (20, 55)], short=True), emf_record(61, b""), emf_record(60, b""),
        emf_record(63, ints(0, 0, 0, 0)),
        emf_record(59, b""), emf_record(43, ints(5, 5, 75, 55)), emf_record(60, b""), emf_record(67, ints(1)),
        emf_record(30, ints(0, 0, 60, 50)), emf_record(29, ints(10, 10, 20, 20)),
        emf_record(75, ints(48, 3, 32, 1, 1, 16, 0, 0, 0, 0, 30, 0, 50, 40)),  # exclusive or of a region
        emf_record(26, ints(2, 1)),
        emf_record(20, ints(7)), emf_record(43, ints(0, 0, 80, 60)), emf_record(20, ints(13)),
        emf_record(15, ints(3, 3, 0x00FF00)),
        emf_record(76, ints(0, 0, 0, 0, 50, 40, 10, 10, 0x00F00021, 0, 0) + no_transform + ints(0, 0, 0, 0, 0, 0)),
        emf_record(77, stretch_blt),
        emf_record(75, ints(0, 5)),                                             # the clip ends
    ]


def emf_poly_draw(kind, points, kinds, short=False):
    """A mixed path: bounds, count, points, then a kind byte for each point, padded."""
    packed = b"".join(struct.pack("<hh" if short else "<ii", x, y) for x, y in points)
    tail = bytes(kinds) + b"\x00" * (-len(kinds) % 4)
    return emf_record(kind, ints(0, 0, 0, 0, len(points)) + packed + tail)


def emf_curve_records():
    return [
        emf_record(57, ints(2)),                                       # clockwise arcs
        emf_record(45, ints(5, 5, 60, 50, 70, 20, 30, 0)),              # arc
        emf_record(57, ints(1)),
        emf_record(46, ints(10, 10, 70, 55, 80, 30, 0, 30)),            # chord
        emf_record(47, ints(0, 0, 40, 40, 40, 20, 20, 0)),              # pie
        emf_record(44, ints(5, 5, 75, 55, 20, 12)),                     # rounded rectangle
        emf_record(27, ints(0, 0)),
        emf_record(55, ints(20, 20, 60, 50, 60, 35, 40, 20)),           # arc from the position
        emf_record(41, struct.pack("<iiIff", 40, 30, 15, 30.0, 270.0)), # arc by angles
        emf_points(2, [(0, 0), (20, 50), (60, -10), (80, 60)]),          # Bezier curves
        emf_points(85, [(0, 60), (20, 0), (40, 60), (60, 0), (70, 30), (75, 40), (80, 0)], short=True),
        emf_points(5, [(10, 10), (30, 30), (50, 10)]),
        emf_points(88, [(60, 50), (70, 40), (79, 59)], short=True),
        emf_poly_draw(56, [(5, 5), (30, 5), (30, 30), (50, 40), (60, 20), (70, 50)], [6, 2, 3, 4, 4, 4]),
        emf_poly_draw(92, [(1, 1), (9, 9)], [6, 2], short=True),
        emf_record(38, ints(5, 1, 1, 0, 0xFF)),                        # dashed pen
        emf_record(37, ints(5)),
        emf_points(4, [(0, 59), (79, 0)]),
        emf_record(95, ints(6, 0, 0, 0, 0, 0x10007, 4, 0, 0x00FF00, 0, 3, 6, 2, 1)),  # own dash lengths
        emf_record(37, ints(6)),
        emf_record(44, ints(10, 10, 70, 50, 30, 30)),
        emf_record(95, ints(7, 0, 0, 0, 0, 8, 1, 0, 0xFF00FF, 0, 0)),  # every other pixel
        emf_record(37, ints(7)),
        emf_points(4, [(0, 30), (79, 30)]),
    ]


def emf_seeds():
    photo = dib(9, 5, 24, seed=3)
    ours = emf([emf_stretch(0, 0, 9, 5, photo)], 9, 5)
    return {
        "ours_24bit.emf": ours,
        "ours_8bit.emf": emf([emf_stretch(0, 0, 7, 4, dib(7, 4, 8, seed=4))], 7, 4),
        "rle8_bitmap.emf": emf([emf_stretch(0, 0, 6, 3, dib(6, 3, 8, seed=5, rle=True))], 6, 3),
        "two_tiles.emf": emf([emf_stretch(0, 0, 9, 5, photo), emf_stretch(9, 0, 9, 5, photo)], 18, 5),
        "comment_record.emf": emf([emf_record(70, struct.pack("<I", 8) + b"GDIC\x00\x00\x00\x00"),
                                   emf_stretch(0, 0, 9, 5, photo)], 9, 5),
        "no_records.emf": emf([], 48, 24),
        "cut_in_bitmap.emf": ours[:-40],
        "record_of_four_bytes.emf": emf([struct.pack("<II", 70, 4)], 9, 5),
        "bitmap_outside_record.emf": emf([emf_stretch(0, 0, 9, 5, photo, bits_offset_shift=1 << 30)], 9, 5),
        "huge_frame.emf": emf([], 9, 5, frame=(2000000000, 2000000000)),
        "empty_frame_and_bounds.emf": emf([], 0, 0, frame=(-1, -1)),
        "many_stretches.emf": emf([emf_stretch(0, 0, 200, 200, dib(1, 1, 24))] * 400, 200, 200),
        "vector.emf": emf(emf_vector_records(), 80, 60, handles=4),
        "geometry.emf": emf(emf_geometry_records(), 80, 60, handles=4),
        "polygon_too_long.emf": emf([emf_points(3, [(1, 1), (2, 2)], count=500)], 9, 5),
        "polypolygon_counts_wrong.emf": emf([emf_point_lists(8, [[(0, 0), (5, 5)]], total=3)], 9, 5),
        "object_beyond_handles.emf": emf([emf_record(38, ints(7, 0, 1, 0, 0))], 9, 5, handles=4),
        "many_big_ellipses.emf": emf([emf_record(42, ints(-5000, -5000, 5000, 5000))] * 3000, 200, 200),
        "curves.emf": emf(emf_curve_records(), 80, 60, handles=8),
        "hatched.emf": emf([emf_record(25, ints(0xFF0000)), emf_record(39, ints(1, 2, 0x0000FF, 5)),
                            emf_record(37, ints(1)), emf_record(42, ints(2, 2, 38, 28)), emf_record(18, ints(1)),
                            emf_record(39, ints(2, 2, 0x00FF00, 4)), emf_record(37, ints(2)),
                            emf_record(43, ints(-10, -10, 30, 20))], 40, 30, handles=3),
        "bezier_count_wrong.emf": emf([emf_points(2, [(0, 0), (1, 1), (2, 2), (3, 3), (4, 4)])], 9, 5),
        "far_beziers.emf": emf([emf_points(85, [(0, 0), (32767, -32768), (-32768, 32767), (9, 9)], short=True)] * 500,
                               20, 20),
        "far_ellipses.emf": emf([emf_record(42, ints(-2000000000, -2000000000, 2000000000, -1900000000))] * 2000,
                                200, 200),
    }


def emf_font(index, height, face, escapement=0, underline=0):
    name = face.encode("utf-16-le")[:64].ljust(64, b"\0")
    return emf_record(82, ints(index, height, 0, escapement, escapement, 400) + bytes([0, underline, 0, 0, 0, 0, 0, 0])
                      + name)


def emf_text(x, y, text, options=0, dx=None, wide=True):
    """An extended text record with its rectangle, the string and an optional spacing array."""
    data = text.encode("utf-16-le" if wide else "latin-1")
    data = data.ljust((len(data) + 3) // 4 * 4, b"\0")
    spacing = ints(*dx) if dx else b""
    fixed = ints(0, 0, 0, 0, 1, 0, 0, x, y, len(text), 76, options, 0, 0, 100, 40, 76 + len(data) if dx else 0)
    return emf_record(84 if wide else 83, fixed + data + spacing)


def emf_text_seeds():
    style = [emf_record(18, ints(2)), emf_record(25, ints(0x00FFFF)), emf_record(24, ints(0x0000FF)),
             emf_record(22, ints(24))]
    small = emf_record(108, ints(5, 70, 3, 0x300, 1, 0, 0) + b"abc\0")
    return {
        "text.emf": emf(style + [emf_font(1, -20, "DejaVu Sans"), emf_record(37, ints(1)),
                                 emf_text(5, 30, "Text", options=6, dx=[12, 12, 12, 12]),
                                 emf_font(2, 16, "DejaVu Serif", escapement=450, underline=1), emf_record(37, ints(2)),
                                 emf_text(40, 50, "Caf\u00e9", wide=False),
                                 emf_record(22, ints(1)), emf_record(27, ints(10, 10)), emf_text(0, 0, "cp"),
                                 emf_record(37, struct.pack("<I", 0x8000000D)), small], 100, 80, handles=4),
        "text_many_faces.emf": emf([rec for i in range(40) for rec in (
            emf_font(1, -10 - i, "Face %d" % i), emf_record(37, ints(1)), emf_text(0, 20, "x"))], 60, 30, handles=2),
        "text_huge.emf": emf([emf_font(1, -100000, "DejaVu Sans"), emf_record(37, ints(1)),
                              emf_text(0, 50, "W" * 30000)], 100, 100, handles=2),
        "text_offsets_wrong.emf": emf([emf_record(84, ints(0, 0, 0, 0, 1, 0, 0, 0, 0, 0x40000000, 76, 0, 0, 0, 0, 0,
                                                           76) + b"ab\0\0")], 20, 20),
    }


def write_all(folder, seeds):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write_all("WMFFuzz", wmf_seeds())
    write_all("EMFFuzz", emf_seeds())
    write_all("EMFFuzz", emf_text_seeds())
