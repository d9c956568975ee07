#!/usr/bin/python3
"""Makes the seed corpus of GIFFuzz: the GIF fixtures of tests/data/gif and malformed variants
of them (cut files, a screen far larger than the data, a frame past the screen, a broken code
size, compressed data that stops early, an extension that never ends).
Run from this folder: /usr/bin/python3 make_gif_corpus.py (after tests/data/gif/make_fixtures.py).
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "gif")
OUT = os.path.join(HERE, "GIFFuzz")


def image_data_offset(data):
    """Offset of the LZW minimum code size byte of the first image."""
    at = 13
    if data[10] & 0x80:
        at += 3 * (2 << (data[10] & 7))
    while data[at] == 0x21:
        at += 2
        while data[at] != 0:
            at += 1 + data[at]
        at += 1
    assert data[at] == 0x2C
    flags = data[at + 9]
    at += 10
    if flags & 0x80:
        at += 3 * (2 << (flags & 7))
    return at


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in sorted(os.listdir(SOURCE)):
        if name.endswith(".gif"):
            shutil.copy(os.path.join(SOURCE, name), os.path.join(OUT, name))
    with open(os.path.join(SOURCE, "im_colour.gif"), "rb") as f:
        base = f.read()
    code = image_data_offset(base)
    variants = {
        "cut_in_header.gif": base[:9],
        "cut_in_palette.gif": base[:40],
        "cut_in_data.gif": base[: code + 20],
        "huge_screen.gif": base[:6] + b"\xff\xff\xff\xff" + base[10:],
        "frame_past_screen.gif": base[: code - 9] + b"\xf0\xff\xf0\xff" + base[code - 5 :],
        "code_size_13.gif": base[:code] + b"\x0d" + base[code + 1 :],
        "early_terminator.gif": base[: code + 1] + b"\x04" + base[code + 2 : code + 6] + b"\x00\x3b",
        "endless_extension.gif": base[:code - 10] + b"\x21\xf9" + b"\x04\x01\x00\x00\x05" * 50,
    }
    with open(os.path.join(SOURCE, "wide_codes.gif"), "rb") as f:
        wide = f.read()
    variants["wide_codes_cut.gif"] = wide[: image_data_offset(wide) + 300]
    for name, data in variants.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
