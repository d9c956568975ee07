#!/usr/bin/python3
"""Median references from scipy.ndimage.median_filter.

scipy's window for size s runs from -(s // 2) to s - s // 2 - 1 and takes the value of rank
n // 2, as ours does; only the border rule differs (scipy reflects, ours clips the window), so
the tests compare the pixels whose whole window lies inside the image.

Run from this folder: /usr/bin/python3 make_references.py
"""
import numpy as np
from PIL import Image
from scipy.ndimage import median_filter

SIZES = (3, 4, 5, 8)

rng = np.random.default_rng(20261213)
grey = rng.integers(0, 256, size=(23, 37), dtype=np.uint8)
# A colour image with structure: a gradient, a step and noise, so the channels differ.
yy, xx = np.mgrid[0:23, 0:37]
colour = np.stack([
    (xx * 7) % 256,
    np.where(xx > 18, 200, 40) + rng.integers(0, 40, size=xx.shape),
    rng.integers(0, 256, size=xx.shape),
], axis=-1).astype(np.uint8)

Image.fromarray(grey, mode="L").save("grey.png")
Image.fromarray(colour, mode="RGB").save("colour.png")
for s in SIZES:
    Image.fromarray(median_filter(grey, size=s, mode="reflect"), mode="L").save(f"grey_{s}.png")
    # Per channel: the window covers rows and columns only.
    Image.fromarray(median_filter(colour, size=(s, s, 1), mode="reflect"), mode="RGB").save(f"colour_{s}.png")
