#!/usr/bin/python3
"""Pixtrel's icons in the hicolor sizes: the splash window's logo, computed, then scaled."""
import os

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def logo():
    y, x = np.mgrid[0:101, 0:101].astype(np.float64)
    u = np.abs((x - 50) / 50)
    v = np.abs((y - 50) / 50)
    d = np.clip(np.rint((255 - 90 * np.exp(np.sqrt(u) + np.sqrt(v))) * 1.6), 0, 255).astype(np.uint16)
    blue = np.where(d >= 224, 255, d + 32)
    rgb = np.dstack([d, d, blue]).astype(np.uint8)
    return Image.fromarray(rgb, "RGB")


def main():
    base = logo()
    for size in SIZES:
        base.resize((size, size), Image.LANCZOS).save(os.path.join(HERE, f"pixtrel-{size}.png"), optimize=True)


if __name__ == "__main__":
    main()
