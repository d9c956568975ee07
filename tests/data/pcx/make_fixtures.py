#!/usr/bin/python3
"""Makes the PCX test fixtures.

X.pcx  PCX files written by Pillow, netpbm (ppmtopcx) and ImageMagick, 8 bits per plane with
       one plane (palette) or three planes (colour).
X.ppm  the image each was written from, the reference its pixels must decode to.
Run from this folder: /usr/bin/python3 make_fixtures.py (needs ImageMagick 6, netpbm, Pillow).
It then decodes every file with the other two tools as well and says whether they agree.
"""
import io
import os
import subprocess

from PIL import Image

IM = "/usr/bin/convert-im6.q16"
HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 13, 7  # odd width: writers pad the planes to an even byte count


def run(*args, stdin=None):
    return subprocess.run(args, input=stdin, check=True, capture_output=True).stdout


def colour_image():
    """A deterministic colour image with runs, single bytes of 192 and more, and a long flat row."""
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            if y == 3:
                im.putpixel((x, y), (250, 250, 250))
            else:
                im.putpixel((x, y), ((x * 19 + y * 7) % 256, (x * 5 + y * 37 + 190) % 256, (x * y * 11 + 40) % 256))
    return im


def palette_image():
    """An image of 40 colours (so no writer falls back to 4-bit planes)."""
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            k = (x + y * W) % 40
            im.putpixel((x, y), (k * 6, 255 - k * 5, (k * 37) % 256))
    return im


def ppm(im):
    out = io.BytesIO()
    im.convert("RGB").save(out, "PPM")
    return out.getvalue()


def save(name, data, source):
    with open(os.path.join(HERE, name + ".pcx"), "wb") as f:
        f.write(data)
    with open(os.path.join(HERE, name + ".ppm"), "wb") as f:
        f.write(ppm(source))


def pillow_pcx(im):
    out = io.BytesIO()
    im.save(out, "PCX")
    return out.getvalue()


def decoders_agree(path, expected_ppm):
    """Each other tool's decode of Path, as RGB bytes, compared with the expected image."""
    expected = Image.open(io.BytesIO(expected_ppm)).convert("RGB").tobytes()
    results = {
        "pcxtoppm": Image.open(io.BytesIO(run("pcxtoppm", path))).convert("RGB").tobytes(),
        "Pillow": Image.open(path).convert("RGB").tobytes(),
        "ImageMagick": Image.open(io.BytesIO(run(IM, path, "ppm:-"))).convert("RGB").tobytes(),
    }
    return {tool: data == expected for tool, data in results.items()}


def main():
    colour = colour_image()
    pal = palette_image().quantize(colors=40, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    grey = colour.convert("L")

    save("pillow_rgb", pillow_pcx(colour), colour)
    save("pillow_pal8", pillow_pcx(pal), pal)
    save("pillow_grey", pillow_pcx(grey), grey)
    save("netpbm_24bit", run("ppmtopcx", "-24bit", stdin=ppm(colour)), colour)
    save("netpbm_8bit", run("ppmtopcx", "-8bit", stdin=ppm(pal)), pal)
    save("im_rgb", run(IM, "ppm:-", "pcx:-", stdin=ppm(colour)), colour)
    save("im_pal8", run(IM, "ppm:-", "-type", "palette", "pcx:-", stdin=ppm(pal)), pal)

    for name in sorted(os.listdir(HERE)):
        if name.endswith(".pcx"):
            path = os.path.join(HERE, name)
            with open(path[:-4] + ".ppm", "rb") as f:
                print(name, decoders_agree(path, f.read()))


if __name__ == "__main__":
    main()
