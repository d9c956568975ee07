#!/usr/bin/python3
# Makes the reference files of the morphology tests (run from this folder; needs numpy, scipy,
# Pillow and ImageMagick's convert). The tests read only the files written here.
#
# Flat grey morphology leaves positions outside the image out of the minimum / maximum, which is
# scipy's mode="constant" with cval 255 for erosion and 0 for dilation. Opening and closing are
# composed from the two so that each step keeps its own border value.
#
# rose.png                 ImageMagick's built-in photo "rose:" (70 x 46) in grey
# random_grey.png          37 x 23 random grey (seed 7)
# random_colour.png        19 x 13 random RGB
# corner_min.png           9 x 7, all 200 but 0 at (0, 0): the skeleton needs W + H - 2 rounds
# NAME_{erode,dilate,open,close}.png    with the 3 x 3 cross, origin at its centre (per channel)
# NAME_skeleton.png        Lantuejoul's skeleton with the cross, from scipy's grey operations
# rose_im_erode.png        ImageMagick's -morphology Erode Plus:1 of rose.png
# general_element.png      a 5 x 4 element (non-zero = member) used with origin (1, 2)
# random_grey_general_{erode,dilate}.png   scipy minimum/maximum_filter with that element
# random_grey_square_{erode,dilate}.png    with the 3 x 3 square
# mask.png                 40 x 30 random 0/255 mask
# binary_element.png       a 3 x 3 element, 255 = member (not symmetric)
# mask_{square,element}_{erode,dilate}.png  scipy binary_erosion (border_value=1) / binary_dilation
import subprocess

import numpy as np
from PIL import Image
from scipy import ndimage

rng = np.random.default_rng(7)
CROSS = np.array([[0, 1, 0], [1, 1, 1], [0, 1, 0]], bool)
SQUARE = np.ones((3, 3), bool)


def save(array, name):
    Image.fromarray(array.astype(np.uint8), "L" if array.ndim == 2 else "RGB").save(name)


def centred(element, origin_x, origin_y):
    """The element padded so that its origin is the centre of an odd-sized footprint."""
    h, w = element.shape
    r = max(origin_x, origin_y, w - 1 - origin_x, h - 1 - origin_y)
    footprint = np.zeros((2 * r + 1, 2 * r + 1), bool)
    footprint[r - origin_y:r - origin_y + h, r - origin_x:r - origin_x + w] = element != 0
    return footprint


def erode(image, footprint):
    if image.ndim == 3:
        return np.dstack([erode(image[..., c], footprint) for c in range(3)])
    return ndimage.minimum_filter(image, footprint=footprint, mode="constant", cval=255)


def dilate(image, footprint):
    if image.ndim == 3:
        return np.dstack([dilate(image[..., c], footprint) for c in range(3)])
    # maximum_filter does not reflect the footprint: element offsets pair with image offsets.
    return ndimage.maximum_filter(image, footprint=footprint, mode="constant", cval=0)


def skeleton(image, footprint):
    smallest = image.min()
    x = image.astype(np.int32)
    s = np.zeros_like(x)
    for _ in range(100000):
        eroded = erode(x.astype(np.uint8), footprint).astype(np.int32)
        opened = dilate(eroded.astype(np.uint8), footprint).astype(np.int32)
        s = np.maximum(s, np.clip(x - opened, 0, 255))
        x = eroded
        if x.max() <= smallest:
            break
    return s.astype(np.uint8)


subprocess.run(["/usr/bin/convert", "rose:", "-colorspace", "gray", "-depth", "8",
                "-type", "grayscale", "rose.png"], check=True)
rose = np.asarray(Image.open("rose.png").convert("L"))
save(rose, "rose.png")
subprocess.run(["/usr/bin/convert", "rose.png", "-morphology", "Erode", "Plus:1",
                "rose_im_erode.png"], check=True)

corner = np.full((7, 9), 200, np.uint8)
corner[0, 0] = 0
inputs = {
    "rose": rose,
    "random_grey": rng.integers(0, 256, (23, 37), dtype=np.uint8),
    "random_colour": rng.integers(0, 256, (13, 19, 3), dtype=np.uint8),
    "corner_min": corner,
}
for name, image in inputs.items():
    save(image, f"{name}.png")
    save(erode(image, CROSS), f"{name}_erode.png")
    save(dilate(image, CROSS), f"{name}_dilate.png")
    save(dilate(erode(image, CROSS), CROSS), f"{name}_open.png")
    save(erode(dilate(image, CROSS), CROSS), f"{name}_close.png")
    if image.ndim == 2:
        save(skeleton(image, CROSS), f"{name}_skeleton.png")

general = (rng.random((4, 5)) < 0.5).astype(np.uint8) * rng.integers(1, 256, (4, 5), dtype=np.uint8)
general[2, 1] = 0  # the origin itself left out
save(general, "general_element.png")
grey = inputs["random_grey"]
save(erode(grey, centred(general, 1, 2)), "random_grey_general_erode.png")
save(dilate(grey, centred(general, 1, 2)), "random_grey_general_dilate.png")
save(erode(grey, SQUARE), "random_grey_square_erode.png")
save(dilate(grey, SQUARE), "random_grey_square_dilate.png")

mask = ndimage.binary_opening(rng.random((30, 40)) < 0.6)
save(mask * 255, "mask.png")
element = np.array([[1, 1, 0], [0, 1, 1], [0, 1, 0]], bool)
save(element * 255, "binary_element.png")
for label, structure in (("square", SQUARE), ("element", element)):
    save(ndimage.binary_erosion(mask, structure, border_value=1) * 255, f"mask_{label}_erode.png")
    save(ndimage.binary_dilation(mask, structure) * 255, f"mask_{label}_dilate.png")
