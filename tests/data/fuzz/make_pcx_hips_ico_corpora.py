#!/usr/bin/python3
"""Seeds the corpora of the PCX, HIPS and icon fuzz targets: the good fixtures of each format
and malformed files that reach each error path (runs past the end, huge or negative sizes,
endless header blocks, directory entries pointing outside the file). Standard library only;
run from anywhere:  tests/data/fuzz/make_pcx_hips_ico_corpora.py
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def copy_fixtures(target, family, suffixes):
    for name in sorted(os.listdir(os.path.join(DATA, family))):
        if name.endswith(suffixes):
            shutil.copy(os.path.join(DATA, family, name), os.path.join(HERE, target, name))


def pcx_header(x_min, x_max, y_max, planes, bytes_per_line):
    h = bytearray(128)
    h[0:4] = b"\x0a\x05\x01\x08"
    struct.pack_into("<hhhh", h, 4, x_min, 0, x_max, y_max)
    h[65] = planes
    struct.pack_into("<h", h, 66, bytes_per_line)
    return bytes(h)


def pcx():
    write("PCXFuzz", "run_past_end.pcx", pcx_header(0, 1, 0, 1, 2) + b"\xc5\x09")
    write("PCXFuzz", "xmax_below_xmin.pcx", pcx_header(7, 1, 0, 1, 2) + b"\x01\x02")
    write("PCXFuzz", "huge_declared.pcx", pcx_header(0, 32767, 32767, 3, 32767) + b"\xff\x00" * 8)
    write("PCXFuzz", "negative_bytes_per_line.pcx", pcx_header(0, 3, 3, 1, -4) + b"\x00" * 16)
    write("PCXFuzz", "no_palette.pcx", pcx_header(0, 1, 1, 1, 2) + b"\x01\x02\x03\x04")
    write("PCXFuzz", "short_palette.pcx", pcx_header(0, 1, 0, 1, 2) + b"\x01\x02\x0c\x00")
    write("PCXFuzz", "colour_run_across_planes.pcx", pcx_header(0, 2, 1, 3, 3) + b"\xd2\x80")
    copy_fixtures("PCXFuzz", "pcx", (".pcx",))


def hips():
    newer = (b"HIPS\nname\nseq\n1\ndate\n2\n3\n2\n3\n0\n0\n%s\n%s\n3\nabc0\n%s\n\n")
    write("HIPSFuzz", "older_bytes.hips", b"name\nseq\n1\ndate\n2\n3\n8\n0\n0\nhist\n.\n" + bytes(range(6)))
    write("HIPSFuzz", "newer_planes.hips", newer % (b"0", b"3", b"1") + b"line\n" + bytes(range(18)))
    write("HIPSFuzz", "float_one_plane.hips", newer % (b"3", b"1", b"0") + struct.pack(">6f", -3.7, 254.5, 1e6, 0, 1.5, 2.5))
    write("HIPSFuzz", "float_planes.hips", newer % (b"3", b"2", b"0") + struct.pack("<12f", *range(12)))
    write("HIPSFuzz", "rgb_bytes.hips", newer % (b"35", b"1", b"0") + bytes(range(18)))
    write("HIPSFuzz", "three_floats.hips", newer % (b"37", b"1", b"0") + struct.pack("<18f", *range(18)))
    write("HIPSFuzz", "endless_lines.hips", newer % (b"0", b"1", b"99999999999"))
    write("HIPSFuzz", "endless_bytes.hips", b"HIPS\nn\ns\n1\nd\n1\n1\n1\n1\n0\n0\n0\n1\n4611686018427387904\n")
    write("HIPSFuzz", "huge_size.hips", b"n\ns\n1\nd\n2147483647\n2147483647\n8\n0\n0\nh\n.\nxx")
    write("HIPSFuzz", "no_integer_line.hips", b"HIPS\n" + b"name\n" * 300)


def ico_file(kind, entries, images):
    """Entries: (width, height, hot x, hot y); images are laid out after the directory."""
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for (w, h, x, y), image in zip(entries, images):
        out += struct.pack("<BBBBHHII", w, h, 0, 0, x, y, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def bitmap_image(width, height, bits, declared_height=None):
    row = ((width * bits + 7) // 8 + 3) // 4 * 4
    mask = ((width + 7) // 8 + 3) // 4 * 4
    palette = b"\x10\x20\x30\x00" * (1 << bits) if bits <= 8 else b""
    head = struct.pack("<IiiHHIIiiII", 40, width, 2 * (declared_height or height), 1, bits, 0, 0, 0, 0, 0, 0)
    return head + palette + b"\x55" * (row * height) + b"\x0f" * (mask * height)


def ico():
    good = [bitmap_image(5, 3, b) for b in (1, 4, 8, 24, 32)]
    write("ICOFuzz", "all_depths.ico", ico_file(1, [(5, 3, 0, 0)] * 5, good))
    write("ICOFuzz", "cursor.cur", ico_file(2, [(5, 3, 2, 1)], good[3:4]))
    write("ICOFuzz", "third_damaged.ico", ico_file(1, [(5, 3, 0, 0), (5, 3, 0, 0), (5, 4, 0, 0)], good[:3]))
    write("ICOFuzz", "width_256.ico", ico_file(1, [(0, 0, 0, 0)], [bitmap_image(256, 256, 1)]))
    write("ICOFuzz", "bits_16.ico", ico_file(1, [(5, 3, 0, 0)], [bitmap_image(5, 3, 16)]))
    write("ICOFuzz", "offset_outside.ico", struct.pack("<HHHBBBBHHII", 0, 1, 1, 4, 4, 0, 0, 0, 0, 100, 0xFFFFFF))
    write("ICOFuzz", "many_entries.ico", struct.pack("<HHH", 0, 1, 65535) + struct.pack("<BBBBHHII", 5, 3, 0, 0, 0, 0, 0, 22) * 2)
    png_head = b"\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR" + struct.pack(">II", 4000, 4000) + b"\x08\x06\x00\x00\x00" + b"\x00" * 20
    write("ICOFuzz", "png_too_large.ico", ico_file(1, [(0, 0, 0, 0)], [png_head]))
    copy_fixtures("ICOFuzz", "ico", (".ico", ".cur"))


if __name__ == "__main__":
    pcx()
    hips()
    ico()
