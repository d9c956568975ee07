#!/usr/bin/python3
"""Blurred images for the blind guess tests, made with numpy/scipy/PIL independently of Pixtrel.
The blur each image carries is in its name; the tests expect the guess to find it.

scene_gauss1_5.png   the grey scene of make_fixtures.py blurred with a Gaussian of sigma 1.5
scene_gauss3.png     the same with sigma 3
scene_motion7v.png   the grey scene blurred by a vertical movement of 7 pixels (a 7 x 1 box)
scene_disc3.png      the grey scene blurred by the disc interp(3 - d) of the "Circular blur" model
                     (1 inside radius 2, a linear edge out to 3), normalised
colour_gauss2.png    a 160 x 120 colour scene (discs and bars in every channel), each channel
                     blurred with a Gaussian of sigma 2, plus normal noise of one grey level
"""
import numpy as np
from PIL import Image
from scipy import ndimage

from make_fixtures import scene


def colour_scene(width, height):
    rng = np.random.default_rng(23)
    y, x = np.mgrid[0:height, 0:width]
    image = np.full((height, width, 3), 110.0)
    for _ in range(80):
        cx, cy = rng.uniform(0, width), rng.uniform(0, height)
        radius = rng.uniform(2, 30)
        image[(x - cx) ** 2 + (y - cy) ** 2 < radius**2] = rng.uniform(20, 235, 3)
    for _ in range(30):
        x0, y0 = rng.integers(0, width), rng.integers(0, height)
        w, h = rng.integers(1, 24, 2)
        image[y0 : y0 + h, x0 : x0 + w] = rng.uniform(20, 235, 3)
    return np.rint(image)


def blur(plane, sigma):
    return ndimage.gaussian_filter(plane, sigma=sigma, mode="reflect", truncate=3.5)


def to_bytes(array):
    return np.clip(np.rint(array), 0, 255).astype(np.uint8)


def main():
    grey = np.rint(scene())
    Image.fromarray(to_bytes(blur(grey, 1.5)), mode="L").save("scene_gauss1_5.png")
    Image.fromarray(to_bytes(blur(grey, 3)), mode="L").save("scene_gauss3.png")
    vertical = ndimage.convolve(grey, np.ones((7, 1)) / 7, mode="reflect")
    Image.fromarray(to_bytes(vertical), mode="L").save("scene_motion7v.png")
    y, x = np.mgrid[-3:4, -3:4]
    disc = np.clip(3 - np.hypot(x, y), 0, 1)
    Image.fromarray(to_bytes(ndimage.convolve(grey, disc / disc.sum(), mode="reflect")), mode="L").save("scene_disc3.png")
    colour = colour_scene(160, 120)
    blurred = np.stack([blur(colour[:, :, k], 2) for k in range(3)], axis=2)
    noisy = blurred + np.random.default_rng(5).normal(0, 1, blurred.shape)
    Image.fromarray(to_bytes(noisy), mode="RGB").save("colour_gauss2.png")


if __name__ == "__main__":
    main()
