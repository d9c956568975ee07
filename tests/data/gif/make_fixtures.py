#!/usr/bin/python3
"""Makes the GIF test fixtures and what Pillow decodes from each.

X.gif         GIF files written by gifbuild (giflib-tools), ImageMagick and Pillow:
              palette and colour images, interlaced rows, a transparent index, a frame placed
              off the origin and reaching past the logical screen, a second frame, a file
              without any colour map, and one whose LZW minimum code size is 11 (giflib refuses
              such data, Pillow and gifsicle decode it; wide_codes.gif, coded by lzw_codes below).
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
import random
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


def lzw_codes(indexes, min_size):
    """GIF's LZW coding of Indexes with the given minimum code size, codes at most 12 bits wide:
    a clear code first and whenever the table is full, the end code last."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    state = {"bits": 0, "value": 0, "width": min_size + 1, "decoder_next": end + 1, "first": True}

    def put(code):
        state["value"] |= code << state["bits"]
        state["bits"] += state["width"]
        while state["bits"] >= 8:
            out.append(state["value"] & 255)
            state["value"] >>= 8
            state["bits"] -= 8

    def put_data(code):
        # The decoder adds an entry for every data code but the first after a clear, and widens
        # its codes when its next entry reaches the width's limit.
        put(code)
        if not state["first"]:
            state["decoder_next"] += 1
            if state["decoder_next"] == 1 << state["width"] and state["width"] < 12:
                state["width"] += 1
        state["first"] = False

    def put_clear():
        put(clear)
        state.update(width=min_size + 1, decoder_next=end + 1, first=True)

    put_clear()
    table, next_code, clears = {}, end + 1, 0
    prefix = indexes[0]
    for p in indexes[1:]:
        if (prefix, p) in table:
            prefix = table[(prefix, p)]
            continue
        put_data(prefix)
        if next_code < 4096:
            table[(prefix, p)] = next_code
            next_code += 1
        else:
            put_clear()
            table, next_code, clears = {}, end + 1, clears + 1
        prefix = p
    put_data(prefix)
    put(end)
    if state["bits"]:
        out.append(state["value"] & 255)
    assert clears > 0, "the table never filled"
    return bytes(out)


def wide_code_gif():
    """80 x 60 pixels of 40 colours coded with an LZW minimum code size of 11; noisy enough that
    the code table fills and is cleared."""
    w, h, min_size = 80, 60, 11
    noise = random.Random(11)
    indexes = [(x // 4 + y // 3 + noise.randrange(12)) % 40 for y in range(h) for x in range(w)]
    palette = bytes(c for i in range(64) for c in (i * 4, 255 - i * 3, (i * 37) % 256))
    data = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF5, 0, 0) + palette
    data += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([min_size])
    codes = lzw_codes(indexes, min_size)
    for i in range(0, len(codes), 255):
        data += bytes([len(codes[i : i + 255])]) + codes[i : i + 255]
    data += b"\0;"
    decoded = Image.open(io.BytesIO(data))
    assert list(decoded.getdata()) == indexes, "Pillow reads other pixels than were coded"
    return data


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
    fixtures["wide_codes.gif"] = wide_code_gif()
    for name, data in fixtures.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        with open(os.path.join(HERE, name[:-4] + ".expect"), "wb") as f:
            f.write(expectation(data))
        print(name, len(data), "bytes")


if __name__ == "__main__":
    main()
