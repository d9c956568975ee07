#!/usr/bin/python3
"""Makes the CR2 test fixtures: TIFF structures built by hand around a JPEG written by ImageMagick.

picture.ppm          the source image (deterministic pattern, 24 x 10 pixels)
picture.jpg          ImageMagick's JPEG of it (4:4:4, quality 95): the picture every file embeds
first_ifd.cr2        the JPEG described by the first directory (orientation 1)
second_ifd.cr2       a first directory without a JPEG (compression 1), the JPEG in the second
orientation6.cr2     as first_ifd.cr2 with orientation 6 (to be turned a quarter clockwise)
orientation8.cr2     as first_ifd.cr2 with orientation 8 (a quarter counter-clockwise)
overwritten_tag.cr2  compression first given as 1, then again as 6 in the same directory
big_endian.cr2       "MM" byte order: refused
cyclic.cr2           two directories without a JPEG that point at each other
self_loop.cr2        one directory without a JPEG that points at itself
ifd_past_end.cr2     the first directory's offset lies beyond the end of the file
strip_past_end.cr2   the JPEG's offset lies beyond the end of the file
no_jpeg.cr2          one directory, compression 1: refused
Each .cr2 is also copied into the fuzz corpus (tests/data/fuzz/CR2Fuzz/).
Run from this folder: /usr/bin/python3 make_fixtures.py (needs ImageMagick 6).
"""
import os
import shutil
import struct
import subprocess

IM = "/usr/bin/convert-im6.q16"
HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "fuzz", "CR2Fuzz")
W, H = 24, 10


def path(name):
    return os.path.join(HERE, name)


def make_picture():
    pixels = bytearray()
    for y in range(H):
        for x in range(W):
            # Four flat quadrants, so that the turns can be told apart after lossy coding.
            quadrant = (x >= W // 2) + 2 * (y >= H // 2)
            pixels += bytes([(250, 20, 20), (20, 250, 20), (20, 20, 250), (240, 240, 30)][quadrant])
    with open(path("picture.ppm"), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (W, H) + pixels)
    subprocess.run([IM, path("picture.ppm"), "-sampling-factor", "1x1", "-quality", "95", path("picture.jpg")],
                   check=True)
    return open(path("picture.jpg"), "rb").read()


def directory(entries, next_offset):
    """An IFD: entry count, 12-byte entries (tag, type LONG, count 1, value), next offset."""
    data = struct.pack("<H", len(entries))
    for tag, value in entries:
        data += struct.pack("<HHII", tag, 4, 1, value)
    return data + struct.pack("<I", next_offset)


def jpeg_entries(jpeg_offset, jpeg_size, orientation=1, compression=6):
    return [(256, W), (257, H), (259, compression), (273, jpeg_offset), (274, orientation), (279, jpeg_size)]


def tiff(jpeg, directories, first=None, order=b"II"):
    """Header, the JPEG at offset 8, then the directories one after another. Directories are
    functions of (jpeg offset, jpeg size, list of directory offsets) so that they can point at
    each other; First overrides the header's directory offset."""
    sizes = [len(d(0, 0, [0] * len(directories))) for d in directories]
    offsets, at = [], 8 + len(jpeg)
    for size in sizes:
        offsets.append(at)
        at += size
    body = b"".join(d(8, len(jpeg), offsets) for d in directories)
    head = order + struct.pack("<H", 42) + struct.pack("<I", offsets[0] if first is None else first)
    return head + jpeg + body


def main():
    jpeg = make_picture()
    files = {
        "first_ifd.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n), 0)]),
        "second_ifd.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n, compression=1), d[1]),
                                      lambda o, n, d: directory(jpeg_entries(o, n), 0)]),
        "orientation6.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n, orientation=6), 0)]),
        "orientation8.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n, orientation=8), 0)]),
        "overwritten_tag.cr2": tiff(jpeg, [lambda o, n, d: directory([(259, 1)] + jpeg_entries(o, n), 0)]),
        "big_endian.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n), 0)], order=b"MM"),
        "cyclic.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n, compression=1), d[1]),
                                  lambda o, n, d: directory(jpeg_entries(o, n, compression=1), d[0])]),
        "self_loop.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n, compression=1), d[0])]),
        "ifd_past_end.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n), 0)], first=0x7FFFFFF0),
        "strip_past_end.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(0xFFFFFF00, n), 0)]),
        "no_jpeg.cr2": tiff(jpeg, [lambda o, n, d: directory(jpeg_entries(o, n, compression=1), 0)]),
    }
    os.makedirs(CORPUS, exist_ok=True)
    for name, data in files.items():
        with open(path(name), "wb") as f:
            f.write(data)
        shutil.copy(path(name), os.path.join(CORPUS, name))
    print("fixtures written")


main()
