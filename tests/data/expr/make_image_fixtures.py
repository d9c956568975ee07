#!/usr/bin/python3
"""Writes the fixtures of the image-expression tests with numpy and Pillow.

Run from this folder: /usr/bin/python3 make_image_fixtures.py
"""
import numpy as np
from PIL import Image

here = __file__.rsplit("/", 1)[0] if "/" in __file__ else "."


def save_gray(name, values):
    Image.fromarray(values.astype(np.uint8), mode="L").save(f"{here}/{name}")


# The fill "x+y" on 256 x 256: element values clamped to the byte range.
y, x = np.mgrid[0:256, 0:256]
save_gray("ramp_x_plus_y.png", np.clip(x + y, 0, 255))

# A small grey image and what three updates make of it.
rng = np.random.default_rng(7)
gray = rng.integers(0, 256, size=(11, 17))
save_gray("gray.png", gray)
save_gray("gray_inverted.png", 255 - gray)
save_gray("gray_mirrored.png", gray[:, ::-1])
# p*0.5+P(x+1,y)*0.5: the right neighbour, the last column reading itself (edge clamped);
# rounded halves to even.
right = np.concatenate([gray[:, 1:], gray[:, -1:]], axis=1)
save_gray("gray_smoothed.png", np.round(gray * 0.5 + right * 0.5))

# The colour fixture of the geometry tests, each plane inverted.
colour = np.asarray(Image.open(f"{here}/../geometry/colour.png").convert("RGB")).astype(int)
Image.fromarray((255 - colour).astype(np.uint8), mode="RGB").save(f"{here}/colour_inverted.png")
