#!/usr/bin/python3
"""Fixtures of the restoration tests, made with numpy/scipy/PIL independently of Pixtrel.

scene.png         128 x 128 grey scene of overlapping discs and bars (edges at every scale, so its
                  spectrum falls off like a photograph's)
scene_gauss2.png  the scene blurred with a Gaussian of sigma 2 (scipy.ndimage, reflected edges)
pad_in.png        a 100 x 60 grey plane of random values
pad_out.png       the same plane padded to 128 x 64 as the frequency filter pads it: the rounded
                  mean in the new area, linear ramps of at most 8 samples softening the seams
"""
import numpy as np
from PIL import Image
from scipy import ndimage


def scene():
    rng = np.random.default_rng(7)
    size = 128
    y, x = np.mgrid[0:size, 0:size]
    image = np.full((size, size), 110.0)
    for _ in range(60):
        cx, cy = rng.uniform(0, size, 2)
        radius = rng.uniform(2, 30)
        image[(x - cx) ** 2 + (y - cy) ** 2 < radius**2] = rng.uniform(20, 235)
    for _ in range(25):
        x0, y0 = rng.integers(0, size, 2)
        w, h = rng.integers(1, 24, 2)
        image[y0 : y0 + h, x0 : x0 + w] = rng.uniform(20, 235)
    return image


def ramp(values, start, target, stride, count):
    """values: 1-D view of bytes held as floats; replaces the Count samples after Start by a line
    towards Target, each stored sample rounded (halves to even) as a byte is."""
    first = float(values[start])
    step = (target - first) / (count + 1)
    value = first
    for k in range(1, count + 1):
        value += step
        values[start + k * stride] = np.rint(value)


def pad(plane):
    height, width = plane.shape
    new_height, new_width = 64, 128
    mean = float(np.rint(plane.mean()))
    out = np.full((new_height, new_width), mean)
    out[:height, :width] = plane
    lv = min(8, (new_height - height) // 2)
    for x in range(width):
        column = out[:, x]
        ramp(column, height - 1, mean, 1, lv)
        ramp(column, new_height - lv - 1, column[0], 1, lv)
    lh = min(8, (new_width - width) // 2)
    for y in range(new_height):
        row = out[y, :]
        ramp(row, width - 1, mean, 1, lh)
        ramp(row, new_width - lh - 1, row[0], 1, lh)
    return out


def save(array, name):
    Image.fromarray(np.clip(np.rint(array), 0, 255).astype(np.uint8), mode="L").save(name)


def main():
    original = scene()
    save(original, "scene.png")
    save(ndimage.gaussian_filter(np.rint(original), sigma=2, mode="reflect", truncate=3.5), "scene_gauss2.png")
    plane = np.random.default_rng(11).integers(0, 256, (60, 100)).astype(float)
    save(plane, "pad_in.png")
    save(pad(plane), "pad_out.png")


if __name__ == "__main__":
    main()
