#!/usr/bin/python3
"""Makes the 32-bit bit-field BMP fixtures: masks in unusual orders, not byte-aligned, of widths
other than 8, and a 52-byte information header that carries the masks itself. Next to each X.bmp
lies X.ppm, ImageMagick's decode of it, the reference; the files also seed the BMP fuzz target. Unused bits are set, so a reader that
ignores a mask shows it.
Run from anywhere: /usr/bin/python3 tests/data/bmp/make_bitfield_fixtures.py (needs ImageMagick 6
and Pillow, as make_fixtures.py).
"""
import os
import struct

from make_fixtures import GOOD, IM, H, W, base_image, bmp_file, info40, le16, le32, run


def mask_of(shift, bits):
    return ((1 << bits) - 1) << shift


# name: ((red shift, bits), (green shift, bits), (blue shift, bits))
LAYOUTS = {
    "hand_bf32_scrambled": ((24, 8), (4, 8), (16, 8)),   # R 0xff000000, G 0x00000ff0, B 0x00ff0000
    "hand_bf32_11_11_10": ((21, 11), (10, 11), (0, 10)),
    "hand_bf32_7_1_8_7": ((25, 7), (24, 1), (16, 8)),     # 7 bits left unused below
    "hand_bf32_xbgr": ((24, 8), (16, 8), (8, 8)),        # the unused byte lowest
}


def pixels(layout):
    """Bottom-up rows of 32-bit pixels; every bit outside the masks is 1."""
    image = base_image()
    used = 0
    for shift, bits in layout:
        used |= mask_of(shift, bits)
    rows = []
    for y in reversed(range(H)):
        row = bytearray()
        for x in range(W):
            value = 0xFFFFFFFF & ~used
            for channel, (shift, bits) in zip(image.getpixel((x, y)), layout):
                value |= (channel * ((1 << bits) - 1) + 127) // 255 << shift
            row += le32(value)
        rows.append(bytes(row))
    return b"".join(rows)


def masks(layout):
    return b"".join(le32(mask_of(shift, bits)) for shift, bits in layout)


def info52(layout):
    """The 40-byte header's fields with the three masks inside, as a 52-byte header."""
    header = info40(W, H, 32, 3, W * H * 4)
    return le32(52) + header[4:] + masks(layout)


def main():
    def g(name):
        return os.path.join(GOOD, name)

    for name, layout in LAYOUTS.items():
        with open(g(name + ".bmp"), "wb") as out:
            out.write(bmp_file(info40(W, H, 32, 3, W * H * 4), masks(layout), pixels(layout)))
    v2 = ((0, 8), (8, 8), (16, 8))  # blue highest, red lowest
    with open(g("hand_bf32_header52.bmp"), "wb") as out:
        out.write(bmp_file(info52(v2), b"", pixels(v2)))
    corpus = os.path.join(GOOD, "..", "..", "fuzz", "BMPFuzz")  # the BMP fuzz target's seeds too
    for name in list(LAYOUTS) + ["hand_bf32_header52"]:
        run(IM, g(name + ".bmp"), "-depth", "8", "-type", "TrueColor", "ppm:" + g(name + ".ppm"))
        with open(g(name + ".bmp"), "rb") as source, open(os.path.join(corpus, name + ".bmp"), "wb") as out:
            out.write(source.read())


if __name__ == "__main__":
    main()
