#!/usr/bin/python3
"""Fixtures of the texture synthesis tests: a periodic texture (a 16 x 16 tile of smoothed noise
repeated), its grey version, a source image of the same texture at another phase, and a grey mask
whose non-zero pixels mark a hole."""
import numpy as np
from PIL import Image
from scipy.ndimage import uniform_filter

PERIOD = 16
rng = np.random.default_rng(20261214)
noise = rng.integers(0, 256, size=(PERIOD, PERIOD, 3)).astype(np.float64)
# Smoothing with wrap-around keeps the tile periodic.
tile = uniform_filter(noise, size=(3, 3, 1), mode="wrap")
tile = np.clip((tile - tile.mean()) * 2.5 + 128, 0, 255).astype(np.uint8)


def tiled(width, height, phase=0):
    reps = np.tile(tile, ((height + phase) // PERIOD + 2, (width + phase) // PERIOD + 2, 1))
    return reps[phase:phase + height, phase:phase + width]


color = tiled(120, 90)
Image.fromarray(color, "RGB").save("tiled.png")
gray = (color.astype(np.float64) @ [0.299, 0.587, 0.114]).round().astype(np.uint8)
Image.fromarray(gray, "L").save("tiled_grey.png")
source = tiled(64, 64, 5)
Image.fromarray((source.astype(np.float64) @ [0.299, 0.587, 0.114]).round().astype(np.uint8), "L").save(
    "source_grey.png")

mask = np.zeros((90, 120), np.uint8)
yy, xx = np.mgrid[0:90, 0:120]
mask[(xx - 70) ** 2 + (yy - 40) ** 2 <= 11 ** 2] = 200  # a disc of radius 11 around (70, 40)
Image.fromarray(mask, "L").save("hole_mask.png")
