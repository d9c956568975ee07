#!/usr/bin/python3
"""Local histogram equalisation and statistical enhancement references, pixel by pixel in numpy.

Window of size s: offsets -(s // 2) ... s - s // 2 - 1 around the pixel, clipped to the image.
Local histogram equalisation counts all channels of the window in one histogram; statistical
enhancement works per channel with a 15 x 15 window. Rounding is half to even (np.rint).

No library formulation exists for either filter (the clipped window, the histogram of all channels
together and the rounding rules are the definition), so both follow the description pixel by pixel.

Run from this folder: /usr/bin/python3 make_references.py
"""
import numpy as np
from PIL import Image

WIDTH, HEIGHT = 20, 15
LHE_WINDOWS = (5, 11)
STATISTICAL_K = (0.5, 2.0)
STATISTICAL_BLOCK = 15

rng = np.random.default_rng(20261214)
grey = rng.integers(0, 256, size=(HEIGHT, WIDTH, 1), dtype=np.uint8)
colour = rng.integers(0, 256, size=(HEIGHT, WIDTH, 3), dtype=np.uint8)


def window(centre, size, count):
    return max(0, centre - size // 2), min(count - 1, centre + size - size // 2 - 1)


def local_histogram_equalization(image, size):
    out = image.copy()
    height, width, channels = image.shape
    for y in range(height):
        y0, y1 = window(y, size, height)
        for x in range(width):
            x0, x1 = window(x, size, width)
            bins = np.bincount(image[y0:y1 + 1, x0:x1 + 1, :].ravel(), minlength=256)
            total = int(bins.sum())
            for c in range(channels):
                v = int(image[y, x, c])
                if bins[v] == total:
                    continue
                cdf = int(bins[:v + 1].sum())
                z = int(bins[0]) / total
                out[y, x, c] = np.rint((cdf / total - z) / (1 - z) * 255)
    return out


def statistical_enhancement(image, k):
    out = image.copy()
    height, width, channels = image.shape
    for c in range(channels):
        plane = image[:, :, c].astype(np.int64)
        global_mean = int(plane.sum()) / (width * height)
        for y in range(height):
            y0, y1 = window(y, STATISTICAL_BLOCK, height)
            for x in range(width):
                x0, x1 = window(x, STATISTICAL_BLOCK, width)
                values = plane[y0:y1 + 1, x0:x1 + 1]
                n = values.size
                total, squares = int(values.sum()), int((values * values).sum())
                if total == 0:
                    out[y, x, c] = 0
                    continue
                m = total / n
                s = np.sqrt(max(0.0, (squares - n * m * m) / n))
                if s == 0:
                    out[y, x, c] = np.rint(m)
                    continue
                f = float(plane[y, x])
                out[y, x, c] = np.clip(np.rint(m + (f - m) * k * global_mean / s), 0, 255)
    return out


def save(array, name):
    if array.shape[2] == 1:
        Image.fromarray(array[:, :, 0], mode="L").save(name)
    else:
        Image.fromarray(array, mode="RGB").save(name)


for name, image in (("grey", grey), ("colour", colour)):
    save(image, f"{name}.png")
    for size in LHE_WINDOWS:
        save(local_histogram_equalization(image, size), f"{name}_lhe_{size}.png")
    for k in STATISTICAL_K:
        save(statistical_enhancement(image, k), f"{name}_statistical_{k:g}.png")
