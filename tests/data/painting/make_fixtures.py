#!/usr/bin/env python3
"""Makes the selection-wand fixture: a two-colour image of blobs and, independently of Pixtrel,
the 4-connected region through the seed as scipy labels it (255 inside, 0 outside)."""
import numpy as np
from PIL import Image
from scipy import ndimage

SEED = (23, 17)  # x, y; the test clicks here
WIDTH, HEIGHT = 48, 36

rng = np.random.default_rng(5)
field = ndimage.gaussian_filter(rng.standard_normal((HEIGHT, WIDTH)), 1.2)
dark = field < 0
rgb = np.where(dark[..., None], np.array([30, 90, 200], np.uint8), np.array([240, 200, 40], np.uint8))
Image.fromarray(rgb.astype(np.uint8), "RGB").save("two_colour.png")

same = dark == dark[SEED[1], SEED[0]]
labels, count = ndimage.label(same)  # default structure: the four direct neighbours
region = labels == labels[SEED[1], SEED[0]]
assert 0.02 < region.mean() < 0.6 and count > 3, (region.mean(), count)
# The region touches others of its colour only at corners, so a fill that also stepped
# diagonally would give a different answer.
labels8 = ndimage.label(same, np.ones((3, 3)))[0]
assert (labels8 == labels8[SEED[1], SEED[0]]).sum() != region.sum()
Image.fromarray(np.where(region, 255, 0).astype(np.uint8), "L").save("wand_region.png")
print("region pixels", int(region.sum()), "of", region.size, "components", count)
