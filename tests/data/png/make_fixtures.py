#!/usr/bin/python3
"""Makes the PNG test fixtures and the pixels the image model must read from them.

Files are written by pypng (every colour type and depth, interlaced or not, with tRNS, gAMA and
the image data split over many IDAT chunks) and by ImageMagick (PNG8/24/32/48/64). The expected
pixels come from Pillow's decode, mapped to the image model: grey up to 8 bits and palette images
as one index byte per pixel, 16-bit grey as little-endian 16-bit values, colour as blue, green, red
with 16-bit samples cut to the high byte, alpha as a separate plane.

Each fixture NAME.png gets NAME.expected:
  a text line "WIDTH HEIGHT FORMAT ALPHA\n" (FORMAT Indexed8/Gray16/Bgr24, ALPHA 0/1),
  the pixel bytes, then for Indexed8 the 256-entry palette (blue, green, red), then the alpha
  plane when ALPHA is 1.
Run from this folder with Debian's Python (it has pypng and Pillow): /usr/bin/python3 make_fixtures.py
"""
import io
import os
import subprocess
import zlib

import png  # pypng
from PIL import Image

W, H = 13, 7  # odd sizes exercise partial Adam7 passes and sub-byte row ends


def sample(x, y, c, depth):
    top = (1 << depth) - 1
    return (x * 37 + y * 91 + c * 53 + x * y * 7) % (top + 1)


def rows_for(channels, depth, width=W, height=H):
    return [[sample(x, y, c, depth) for x in range(width) for c in range(channels)] for y in range(height)]


def write_pypng(name, channels, depth, greyscale, alpha, palette=None, interlace=False, **extra):
    writer = png.Writer(W, H, greyscale=greyscale, alpha=alpha, bitdepth=depth, palette=palette,
                        interlace=interlace, chunk_limit=17, **extra)
    with open(name + ".png", "wb") as f:
        writer.write(f, rows_for(1 if palette else channels, depth))


def expected_from_pillow(name, colour_type, depth):
    """Maps Pillow's decode to the image model; 16-bit grey values come from pypng (Pillow
    narrows grey+alpha to 8 bits)."""
    im = Image.open(name + ".png")
    im.load()
    w, h = im.size
    out = bytearray()
    alpha = None
    palette = None
    if colour_type == 3:
        fmt = "Indexed8"
        out += im.tobytes()
        pal = im.getpalette() or []
        count = len(pal) // 3
        # Pillow pads palettes; the image model keeps only the file's entries.
        count = min(count, palette_entries(name))
        palette = bytearray(768)
        for i in range(count):
            palette[3 * i:3 * i + 3] = bytes([pal[3 * i + 2], pal[3 * i + 1], pal[3 * i]])
    elif colour_type in (0, 4):
        if depth == 16:
            fmt = "Gray16"
            reader = png.Reader(filename=name + ".png")
            _, _, rows, info = reader.asDirect()
            step = 2 if colour_type == 4 else 1
            for row in rows:
                for v in list(row)[::step]:
                    out += int(v).to_bytes(2, "little")
            if colour_type == 4:
                alpha = im.getchannel("A").tobytes()
        else:
            fmt = "Indexed8"
            grey = im.getchannel(0) if colour_type == 4 else im
            values = grey.tobytes() if grey.mode != "1" else bytes(255 if p else 0 for p in grey.getdata())
            top = (1 << depth) - 1
            out += bytes(v * top // 255 for v in values)
            palette = bytearray(768)
            n = 1 << depth
            for i in range(n):
                level = i * 255 // (n - 1)
                palette[3 * i:3 * i + 3] = bytes([level] * 3)
            if colour_type == 4:
                alpha = im.getchannel("A").tobytes()
    else:
        fmt = "Bgr24"
        rgb = im.convert("RGB").tobytes()
        for i in range(0, len(rgb), 3):
            out += bytes([rgb[i + 2], rgb[i + 1], rgb[i]])
        if colour_type == 6:
            alpha = im.getchannel("A").tobytes()
    with open(name + ".expected", "wb") as f:
        f.write(f"{w} {h} {fmt} {1 if alpha is not None else 0}\n".encode())
        f.write(out)
        if palette is not None:
            f.write(palette)
        if alpha is not None:
            f.write(alpha)


def palette_entries(name):
    data = open(name + ".png", "rb").read()
    pos = 8
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        if data[pos + 4:pos + 8] == b"PLTE":
            return length // 3
        pos += 12 + length
    return 256


def make_pypng_matrix():
    combos = [(0, d) for d in (1, 2, 4, 8, 16)] + [(2, 8), (2, 16)] + [(3, d) for d in (1, 2, 4, 8)] + \
             [(4, 8), (4, 16), (6, 8), (6, 16)]
    for colour_type, depth in combos:
        for interlace in (False, True):
            name = f"pypng_ct{colour_type}_d{depth}{'_i' if interlace else ''}"
            if colour_type == 3:
                n = 1 << depth
                palette = [((i * 71) % 256, (i * 13) % 256, (255 - i) % 256) for i in range(n)]
                write_pypng(name, 1, depth, False, False, palette=palette, interlace=interlace)
            else:
                channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour_type]
                write_pypng(name, channels, depth, colour_type in (0, 4), colour_type in (4, 6),
                            interlace=interlace)
            expected_from_pillow(name, colour_type, depth)
    # Transparency and gamma.
    write_pypng("pypng_ct2_d8_trns_gamma", 3, 8, False, False, transparent=(37, 91, 53), gamma=0.45455)
    expected_from_pillow("pypng_ct2_d8_trns_gamma", 2, 8)
    write_pypng("pypng_ct0_d8_trns", 1, 8, True, False, transparent=200)
    expected_from_pillow("pypng_ct0_d8_trns", 0, 8)
    palette = [(i, 255 - i, i // 2, 255 if i % 3 else 0) for i in range(16)]  # RGBA: tRNS
    write_pypng("pypng_ct3_d4_trns", 1, 4, False, False, palette=palette)
    expected_from_pillow("pypng_ct3_d4_trns", 3, 4)


def make_imagemagick():
    for kind in ("PNG8", "PNG24", "PNG32", "PNG48", "PNG64"):
        name = f"magick_{kind.lower()}"
        subprocess.run(["convert", "-size", "23x11", "gradient:red-blue", "(", "-size", "23x11",
                        "gradient:", "-rotate", "90", ")", "-alpha", "off", "-compose", "copy_opacity",
                        "-composite", "-depth", "16" if kind in ("PNG48", "PNG64") else "8",
                        f"{kind}:{name}.png"], check=True)
        info = open(name + ".png", "rb").read()
        colour_type, depth = info[25], info[24]
        expected_from_pillow(name, colour_type, depth)


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    make_pypng_matrix()
    make_imagemagick()
