#!/usr/bin/python3
"""Makes the GIF test fixtures and what Pillow decodes from each.

X.gif         GIF files written by gifbuild (giflib-tools), ImageMagick and Pillow:
              palette and colour images, interlaced rows, a transparent index, a frame placed
              off the origin and reaching past the logical screen, a second frame, a file
              without any colour map.
X.expect      what Pillow reads from X.gif, as a small binary record:
                width, height (16-bit little-endian): Pillow's image size
                palette count (16-bit little-endian), then count red, green, blue triples
                transparency index (16-bit little-endian, 0xFFFF when none)
                width * height palette indexes, row by row
              For the frame reaching past the screen Pillow enlarges its canvas; the test
              compares the part inside the logical screen.
Run from this folder: /usr/bin/python3 make_fixtures.py (needs giflib-tools, ImageMagick 6, Pillow).
"""
import io
import os
import struct
import subprocess

from PIL import Image

IM = "/usr/bin/convert-im6.q16"
HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 13, 19  # taller than 16 rows so that every interlace pass has rows


def run(*args, stdin=None):
    return subprocess.run(args, input=stdin, check=True, capture_output=True).stdout


def colour_image():
    """A deterministic image of 60 colours (so no writer falls back to a small table)."""
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            k = (x * 7 + y * 3) % 60
            im.putpixel((x, y), (k * 4, 255 - k * 3, (k * 37) % 256))
    return im


def ppm(im):
    out = io.BytesIO()
    im.convert("RGB").save(out, "PPM")
    return out.getvalue()


def gifbuild(text):
    return run("gifbuild", stdin=text.encode())


KEYS = "abcdefgh"


def offset_frame_text():
    """Screen 9 x 6 with background index 2; the frame (7 x 4 at 4, 3) runs past both edges."""
    rows = ["".join(KEYS[(x + 2 * y) % 8] for x in range(7)) for y in range(4)]
    return "\n".join(
        [
            "screen width 9",
            "screen height 6",
            "screen background 2",
            "screen map",
            *[f"\trgb {i * 30} {255 - i * 30} {(i * 90) % 256} is {KEYS[i]}" for i in range(8)],
            "end",
            "",
            "image",
            "image left 4",
            "image top 3",
            "image bits 7 by 4",
            *rows,
            "",
        ]
    )


def interlaced_two_frames_text():
    """An interlaced first frame with a local map and a transparent index, then a second frame."""
    rows = ["".join(KEYS[(x * 3 + y) % 5] for x in range(W)) for y in range(H)]
    other = ["".join(KEYS[(x + y) % 2] for x in range(W)) for y in range(H)]
    return "\n".join(
        [
            f"screen width {W}",
            f"screen height {H}",
            "screen map",
            "\trgb 0 0 0 is a",
            "\trgb 255 255 255 is b",
            "end",
            "",
            "graphics control",
            "\tdisposal mode 0",
            "\tuser input flag off",
            "\tdelay 10",
            "\ttransparent index 3",
            "end",
            "image",
            "image interlaced",
            "image map",
            *[f"\trgb {i * 50} {i * 20} {250 - i * 40} is {KEYS[i]}" for i in range(5)],
            "end",
            f"image bits {W} by {H}",
            *rows,
            "",
            "image",
            f"image bits {W} by {H}",
            *other,
            "",
        ]
    )


def without_colour_map(gif):
    """The same file with its global colour table cut out (flag bit cleared)."""
    flags = gif[10]
    assert flags & 0x80, "expected a global colour table"
    table = 3 * (2 << (flags & 7))
    return gif[:10] + bytes([flags & 0x7F]) + gif[11:13] + gif[13 + table :]


def pillow_gif(im, **options):
    out = io.BytesIO()
    im.save(out, "GIF", **options)
    return out.getvalue()


def expectation(data):
    im = Image.open(io.BytesIO(data))
    im.seek(0)
    if im.mode == "L":
        palette = bytes(i for v in range(256) for i in (v, v, v))
    else:
        assert im.mode == "P", im.mode
        palette = bytes(im.getpalette())
    transparency = im.info.get("transparency")
    head = struct.pack("<HHH", im.width, im.height, len(palette) // 3) + palette
    head += struct.pack("<H", 0xFFFF if transparency is None else transparency)
    return head + bytes(im.getdata())


def main():
    colour = colour_image()
    fixtures = {
        "pillow_palette.gif": pillow_gif(colour.convert("P", palette=Image.ADAPTIVE, colors=64)),
        "pillow_transparent.gif": pillow_gif(colour.convert("P", palette=Image.ADAPTIVE, colors=64), transparency=5),
        "im_colour.gif": run(IM, "ppm:-", "gif:-", stdin=ppm(colour)),
        "im_interlaced.gif": run(IM, "ppm:-", "-interlace", "GIF", "gif:-", stdin=ppm(colour)),
        "im_grey.gif": run(IM, "ppm:-", "-colorspace", "Gray", "gif:-", stdin=ppm(colour)),
        "gifbuild_offset.gif": gifbuild(offset_frame_text()),
        "gifbuild_interlaced.gif": gifbuild(interlaced_two_frames_text()),
    }
    fixtures["nomap.gif"] = without_colour_map(fixtures["pillow_palette.gif"])
    for name, data in fixtures.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        with open(os.path.join(HERE, name[:-4] + ".expect"), "wb") as f:
            f.write(expectation(data))
        print(name, len(data), "bytes")


if __name__ == "__main__":
    main()
