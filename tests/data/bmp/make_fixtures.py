#!/usr/bin/python3
"""Makes the BMP test fixtures.

good/  BMP files written by ImageMagick, netpbm and Pillow, plus a few laid out by hand below
       (RLE4, RLE8 with absolute runs and deltas, V4 header, top-down rows, the early headerless
       variant). Next to each X.bmp lies X.ppm: ImageMagick's decode of it, the reference.
bad/   malformed files that a reader must refuse with a clear error.
Run from this folder: /usr/bin/python3 make_fixtures.py (needs ImageMagick 6, netpbm, Pillow).
"""
import os
import struct
import subprocess

from PIL import Image

IM = "/usr/bin/convert-im6.q16"
HERE = os.path.dirname(os.path.abspath(__file__))
GOOD = os.path.join(HERE, "good")
BAD = os.path.join(HERE, "bad")
W, H = 13, 7  # odd width: every row needs padding at every depth


def run(*args, stdin=None):
    return subprocess.run(args, input=stdin, check=True, capture_output=True).stdout


def base_image():
    """A deterministic 13 x 7 colour image with smooth and sharp parts."""
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), ((x * 19 + y * 7) % 256, (x * 5 + y * 37) % 256, (x * y * 11 + 40) % 256))
    return im


def le16(v):
    return struct.pack("<H", v)


def le32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def bmp_file(info_header, table, pixels):
    offset = 14 + len(info_header) + len(table)
    return b"BM" + le32(offset + len(pixels)) + le32(0) + le32(offset) + info_header + table + pixels


def info40(width, height, bits, compression=0, image_size=0, colours=0):
    return (le32(40) + struct.pack("<ii", width, height) + le16(1) + le16(bits) + le32(compression) +
            le32(image_size) + le32(0) + le32(0) + le32(colours) + le32(colours))


def palette_table(pal):
    return b"".join(bytes((b, g, r, 0)) for (r, g, b) in pal)


def rle4_rows(indexes):
    """RLE4 codes, bottom-up: encoded runs for repeats, absolute runs otherwise."""
    out = bytearray()
    for row in reversed(indexes):
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and row[x + run] == row[x] and run < 255:
                run += 1
            if run >= 2 or len(row) - x < 3:
                out += bytes((run, row[x] << 4 | row[x]))
                x += run
            else:
                n = min(len(row) - x, 9)
                nib = row[x:x + n] + [0]
                data = bytes((nib[i] << 4 | nib[i + 1]) for i in range(0, n, 2))
                out += bytes((0, n)) + data + (b"\0" if len(data) % 2 else b"")
                x += n
        out += b"\0\0"
    return bytes(out + b"\0\1")


def rle8_with_escapes():
    """A 13 x 7 RLE8 image using encoded runs, absolute runs (odd and even), deltas and an
    early end of bitmap; the untouched pixels read as index 0."""
    codes = bytearray()
    codes += bytes((5, 1, 0, 3, 2, 3, 4)) + b"\0"          # row 0: run of 5, absolute 3 (padded)
    codes += bytes((0, 4, 5, 6, 7, 8)) + bytes((1, 9))     # absolute 4, run of 1
    codes += b"\0\0"                                       # end of line
    codes += bytes((0, 2, 4, 1)) + bytes((3, 10))          # delta right 4, up 1: row 2 x 4
    codes += b"\0\0"
    codes += bytes((13, 11)) + b"\0\0"                     # row 3 full
    codes += bytes((2, 12)) + b"\0\1"                      # row 4 starts; end of bitmap
    codes += b"\0\0"  # ImageMagick reads one code past the end of bitmap
    pal = [(i * 20 % 256, 255 - i * 20 % 256, i * 9 % 256) for i in range(16)]
    return bmp_file(info40(W, H, 8, 1, len(codes), 16), palette_table(pal), bytes(codes))


def v4_from_v5(v5):
    """Rewrites a 124-byte-header file as a 108-byte (V4) one."""
    assert struct.unpack("<I", v5[14:18])[0] == 124
    body = v5[14:14 + 108]
    rest = v5[14 + 124:]
    out = bytearray(b"BM" + le32(0) + le32(0) + le32(0) + body[:0] + le32(108) + body[4:] + rest)
    old_offset = struct.unpack("<I", v5[10:14])[0]
    out[2:6] = le32(len(out))
    out[10:14] = le32(old_offset - 16)
    return bytes(out)


def top_down(bottom_up):
    """Turns an uncompressed 40-byte-header file into a top-down one (negative height)."""
    offset = struct.unpack("<I", bottom_up[10:14])[0]
    width, height = struct.unpack("<ii", bottom_up[18:26])
    bits = struct.unpack("<H", bottom_up[28:30])[0]
    row = (bits * width + 31) // 32 * 4
    rows = [bottom_up[offset + i * row: offset + (i + 1) * row] for i in range(height)]
    head = bytearray(bottom_up[:offset])
    head[22:26] = struct.pack("<i", -height)
    return bytes(head) + b"".join(reversed(rows))


def early_variant():
    """The headerless bitmap of early Windows: 16 x 16, 4 bits, 8 bytes per row."""
    header = le16(0) + le16(16) + le16(16) + le16(8) + bytes((1, 4))
    rows = b"".join(bytes(((2 * x + y) % 16 << 4 | (2 * x + 1 + y) % 16) for x in range(8)) for y in range(16))
    return header + rows


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(GOOD, exist_ok=True)
    os.makedirs(BAD, exist_ok=True)
    base = base_image()
    base_ppm = os.path.join(GOOD, "base.ppm.tmp")
    base.save(base_ppm, "PPM")
    g = lambda name: os.path.join(GOOD, name)

    # ImageMagick
    run(IM, base_ppm, "BMP2:" + g("im_core24.bmp"))                       # 12-byte core header
    run(IM, base_ppm, "-colors", "200", "BMP2:" + g("im_core8.bmp"))
    run(IM, base_ppm, "BMP3:" + g("im_info24.bmp"))
    run(IM, base_ppm, g("im_v5_24.bmp"))                                  # 124-byte header
    run(IM, base_ppm, "-colors", "16", "BMP3:" + g("im_pal4.bmp"))
    run(IM, base_ppm, "-colors", "2", "BMP3:" + g("im_pal1.bmp"))
    run(IM, base_ppm, "-colors", "200", "-compress", "RLE", "BMP3:" + g("im_rle8.bmp"))
    run(IM, base_ppm, "-define", "bmp:subtype=RGB565", g("im_bitfields565.bmp"))
    run(IM, base_ppm, "-define", "bmp:subtype=RGB555", g("im_bitfields555.bmp"))
    run(IM, base_ppm, "-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel",
        g("im_v5_32alpha.bmp"))
    with open(g("im_v5_24.bmp"), "rb") as f:
        write(GOOD, "im_v4_24.bmp", v4_from_v5(f.read()))

    # netpbm
    pal16 = run(IM, base_ppm, "-colors", "16", "ppm:-")
    write(GOOD, "netpbm_pal4.bmp", run("ppmtobmp", "-bpp", "4", stdin=pal16))
    mono = run(IM, base_ppm, "-monochrome", "pbm:-")
    write(GOOD, "netpbm_pal1.bmp", run("ppmtobmp", "-bpp", "1", stdin=mono))
    write(GOOD, "netpbm_os2_8.bmp", run("ppmtobmp", "-os2", base_ppm))

    # Pillow
    base.save(g("pil_rgb24.bmp"))
    base.convert("P", palette=Image.ADAPTIVE, colors=100).save(g("pil_pal8.bmp"))
    base.convert("L").save(g("pil_gray8.bmp"))
    base.convert("RGBA").save(g("pil_rgba32.bmp"))

    # Laid out by hand
    q = base.convert("P", palette=Image.ADAPTIVE, colors=16)
    pal = q.getpalette()[:48]
    pal = [tuple(pal[i:i + 3]) for i in range(0, 48, 3)]
    indexes = [[q.getpixel((x, y)) for x in range(W)] for y in range(H)]
    codes = rle4_rows(indexes)
    write(GOOD, "hand_rle4.bmp", bmp_file(info40(W, H, 4, 2, len(codes), 16), palette_table(pal), codes))
    write(GOOD, "hand_rle8_escapes.bmp", rle8_with_escapes())
    with open(g("pil_rgb24.bmp"), "rb") as f:
        write(GOOD, "hand_topdown24.bmp", top_down(f.read()))
    with open(g("pil_pal8.bmp"), "rb") as f:
        write(GOOD, "hand_topdown8.bmp", top_down(f.read()))
    os.remove(base_ppm)

    # References: ImageMagick's decode of every file it can read.
    for name in sorted(os.listdir(GOOD)):
        if name.endswith(".bmp"):
            run(IM, g(name), "-depth", "8", "-type", "TrueColor", "ppm:" + g(name[:-4] + ".ppm"))
    write(GOOD, "early_4bit.bmp", early_variant())  # no other reader knows it: checked in code

    # Malformed files, each built from a valid one.
    with open(g("pil_rgb24.bmp"), "rb") as f:
        rgb24 = f.read()
    with open(g("pil_pal8.bmp"), "rb") as f:
        pal8 = f.read()
    with open(g("im_rle8.bmp"), "rb") as f:
        rle8 = f.read()

    def patched(data, offset, value):
        out = bytearray(data)
        out[offset:offset + len(value)] = value
        return bytes(out)

    write(BAD, "truncated_header.bmp", rgb24[:30])
    write(BAD, "truncated_pixels.bmp", rgb24[:-40])
    write(BAD, "truncated_palette.bmp", pal8[:300])
    write(BAD, "truncated_rle.bmp", rle8[:-30])
    write(BAD, "wrong_signature.bmp", patched(rgb24, 0, b"BX"))
    write(BAD, "two_planes.bmp", patched(rgb24, 26, le16(2)))
    write(BAD, "header_size_20.bmp", patched(rgb24, 14, le32(20)))
    write(BAD, "header_size_huge.bmp", patched(rgb24, 14, le32(0xFFFFFFF0)))
    write(BAD, "height_int_min.bmp", patched(rgb24, 22, struct.pack("<i", -2**31)))
    write(BAD, "height_zero.bmp", patched(rgb24, 22, le32(0)))
    write(BAD, "width_negative.bmp", patched(rgb24, 18, struct.pack("<i", -13)))
    write(BAD, "row_size_impossible.bmp", patched(rgb24, 18, le32(0x7FFFFFFF)))
    write(BAD, "huge_image_small_file.bmp", patched(patched(rgb24, 18, le32(30000)), 22, le32(30000)))
    write(BAD, "compression_jpeg.bmp", patched(rgb24, 30, le32(4)))
    write(BAD, "rle8_on_24bit.bmp", patched(rgb24, 30, le32(1)))
    write(BAD, "bits_per_pixel_7.bmp", patched(rgb24, 28, le16(7)))
    write(BAD, "pixel_offset_beyond_end.bmp", patched(rgb24, 10, le32(1 << 30)))
    write(BAD, "rle_bomb.bmp", patched(patched(rle8, 18, le32(60000)), 22, le32(60000)))
    write(BAD, "empty.bmp", b"")


if __name__ == "__main__":
    main()
