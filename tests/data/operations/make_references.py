#!/usr/bin/python3
# Makes the reference files of the operation tests (run from this folder; needs numpy, scipy,
# Pillow and ImageMagick's convert). The tests read only the files written here.
#
# random_bgr24.png          256 x 256 random colour image (seed 13)
# invert_select_f16.png     that image inverted (gamma 1) inside the rectangle (50,60)-(149,139),
#                           limited to it with feather 16: feathered mask + blend, in numpy
# binary_mask_N.png         three 48 x 40 random binary masks (0 / 255)
# binary_mask_N_fF.png      scipy's taxicab distance transform of each, capped at feather F
#                           (pixels farther in keep 255; the four image corners keep their value)
# grey8.png, grey8_negate.png  an 8-bit grey image and ImageMagick's -negate of it
import subprocess

import numpy as np
from PIL import Image
from scipy import ndimage

rng = np.random.default_rng(13)


def feather_binary(mask, feather):
    """FeatherMask of a 0/255 mask through the taxicab distance to the nearest 0."""
    distance = ndimage.distance_transform_cdt(mask > 0, metric="taxicab")
    out = np.where((mask > 0) & (distance <= feather), distance, mask).astype(np.uint8)
    for y, x in ((0, 0), (0, -1), (-1, 0), (-1, -1)):
        out[y, x] = mask[y, x]
    return out


def blend(before, after, mask, threshold):
    """BlendThroughMask: c = m / threshold in single precision, halves to even."""
    c = (mask.astype(np.float32) / np.float32(threshold)).astype(np.float64)[..., None]
    mixed = np.rint((1 - c) * before + c * after)
    return np.where(mask[..., None] < threshold, mixed, after).astype(np.uint8)


# Selection limiting of an inversion.
image = rng.integers(0, 256, (256, 256, 3), dtype=np.uint8)
Image.fromarray(image, "RGB").save("random_bgr24.png")
mask = np.zeros((256, 256), np.uint8)
mask[60:140, 50:150] = 255
feathered = feather_binary(mask, 16)
limited = blend(image.astype(np.float64), (255 - image).astype(np.float64), feathered, 17)
Image.fromarray(limited, "RGB").save("invert_select_f16.png")

# FeatherMask against scipy on binary masks.
for n, density in enumerate((0.5, 0.85, 0.97)):
    noise = rng.random((40, 48)) < density
    blob = np.where(ndimage.binary_opening(noise), 255, 0).astype(np.uint8)
    Image.fromarray(blob, "L").save(f"binary_mask_{n}.png")
    for feather in (1, 5, 254):
        Image.fromarray(feather_binary(blob, feather), "L").save(f"binary_mask_{n}_f{feather}.png")

# Inversion against ImageMagick.
grey = rng.integers(0, 256, (24, 32), dtype=np.uint8)
Image.fromarray(grey, "L").save("grey8.png")
subprocess.run(["/usr/bin/convert", "grey8.png", "-negate", "grey8_negate.png"], check=True)
