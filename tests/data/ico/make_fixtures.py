#!/usr/bin/python3
"""Makes the icon and cursor test fixtures.

X.ico / X.cur  files written by icotool (1, 4, 8 and 32 bits, a PNG image, a cursor with a hot
               spot), ImageMagick and Pillow (PNG images); split_idat.ico holds a PNG image
               whose zlib trailer is split over its last two IDAT chunks.
X.png          Pillow's decode of the file's first image as RGBA: the reference. A reader that
               shows transparent pixels in magenta must show magenta where its alpha is 0 and
               the colour elsewhere.
Run from this folder: /usr/bin/python3 make_fixtures.py (needs icoutils, ImageMagick 6, Pillow).
"""
import io
import os
import struct
import subprocess
import tempfile
import zlib

from PIL import Image

IM = "/usr/bin/convert-im6.q16"
HERE = os.path.dirname(os.path.abspath(__file__))


def run(*args):
    subprocess.run(args, check=True, capture_output=True)


def source(width, height, colours, corner=True):
    """An RGBA picture of Colours opaque colours and (with Corner) a transparent corner
    triangle; icotool counts transparent as one more colour."""
    im = Image.new("RGBA", (width, height))
    for y in range(height):
        for x in range(width):
            alpha = 0 if corner and x + y < 4 else 255
            k = (x // 2 + y * 3) % colours if alpha else 0  # no extra colour for transparent pixels
            im.putpixel((x, y), ((k * 53) % 256, (k * 97 + 40) % 256, (255 - k * 31) % 256, alpha))
    return im


def icotool(name, pictures, *options):
    with tempfile.TemporaryDirectory() as tmp:
        args = ["icotool", "-c", "-o", os.path.join(HERE, name)]
        for i, (picture, raw) in enumerate(pictures):
            path = os.path.join(tmp, "%d.png" % i)
            picture.save(path)
            args += ["-r", path] if raw else [path]
        run(*args, *options)


def png_chunks(data):
    at, chunks = 8, []
    while at < len(data):
        length = struct.unpack(">I", data[at : at + 4])[0]
        chunks.append((data[at + 4 : at + 8], data[at + 8 : at + 8 + length]))
        at += 12 + length
    return chunks


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def split_idat_icon(picture):
    """An icon of one PNG image (written by Pillow) whose IDAT data are cut in two so that the
    last chunk holds only two bytes of the zlib trailer."""
    out = io.BytesIO()
    picture.save(out, "PNG")
    chunks = png_chunks(out.getvalue())
    stream = b"".join(body for kind, body in chunks if kind == b"IDAT")
    png = out.getvalue()[:8]
    for kind, body in chunks:
        if kind == b"IDAT":
            if stream:
                png += chunk(b"IDAT", stream[:-2]) + chunk(b"IDAT", stream[-2:])
                stream = b""
        else:
            png += chunk(kind, body)
    w, h = picture.size
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(png), 22) + png


def reference(name):
    """Pillow's decode of the first image of the file (Pillow orders images by size: pick it by its size)."""
    with open(os.path.join(HERE, name), "rb") as f:
        data = f.read()
    if name.endswith(".cur"):  # Pillow reads cursors as icons: same layout, type 2
        data = data[:2] + b"\x01\x00" + data[4:]
    from PIL import IcoImagePlugin
    first = IcoImagePlugin.IcoFile(io.BytesIO(data)).getimage((data[6] or 256, data[7] or 256)).convert("RGBA")
    first.save(os.path.join(HERE, os.path.splitext(name)[0] + ".png"))


def main():
    icotool("icotool_1bit.ico", [(source(9, 5, 2, corner=False), False)], "-b", "1")
    icotool("icotool_4bit.ico", [(source(9, 6, 15), False)], "-b", "4")
    icotool("icotool_8bit.ico", [(source(17, 7, 200), False)], "-b", "8")
    icotool("icotool_32bit.ico", [(source(16, 16, 255), False), (source(8, 8, 3), False)], "-b", "32")
    icotool("icotool_png.ico", [(source(20, 12, 255), True)])
    icotool("icotool_cursor.cur", [(source(11, 13, 255), False)], "-b", "32", "--cursor", "-X", "3", "-Y", "7")
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "a.png")
        source(24, 24, 255).save(path)
        run(IM, path, os.path.join(HERE, "im_24.ico"))
    source(32, 32, 255).save(os.path.join(HERE, "pillow_png.ico"), sizes=[(32, 32), (16, 16)])
    with open(os.path.join(HERE, "split_idat.ico"), "wb") as f:
        f.write(split_idat_icon(source(10, 6, 255)))
    for name in sorted(os.listdir(HERE)):
        if name.endswith((".ico", ".cur")):
            reference(name)


if __name__ == "__main__":
    main()
