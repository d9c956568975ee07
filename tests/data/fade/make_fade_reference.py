#!/usr/bin/python3
"""Reference results of fading, computed independently with numpy and scipy.

Writes two random 200 x 150 image pairs (colour: blue, green, red bytes per pixel; grey: one
byte per pixel), rows top-down, and expected_crc32.txt: one line per case

    <format> <mode> <selection> <opacity> <CRC-32 of the result's pixel bytes>

Run from this folder: /usr/bin/python3 make_fade_reference.py
"""
import zlib

import numpy as np
from scipy import ndimage

WIDTH, HEIGHT = 200, 150
# Inclusive rectangle used by the cases with a selection.
SEL_LEFT, SEL_TOP, SEL_RIGHT, SEL_BOTTOM = 40, 30, 149, 109
OPACITIES = (0, 30, 50, 70, 100)


def uniform(p, c, mode, opacity):
    x = opacity / 100
    p = p.astype(np.float64)
    c = c.astype(np.float64)
    if mode == "All":
        value = p * (1 - x) + c * x
    elif mode == "Darkest":
        value = np.minimum(c, p) * x + p * (1 - x)
    else:
        value = np.maximum(c, p) * x + p * (1 - x)
    return np.rint(value).astype(np.uint8)


def gradient_ends(mode, selection):
    if not selection:
        return (0, 0, 0, HEIGHT - 1) if mode == "VerticalGradient" else (0, 0, WIDTH - 1, 0)
    if mode == "VerticalGradient":
        return (SEL_LEFT, SEL_TOP, SEL_RIGHT, SEL_BOTTOM)
    return (SEL_RIGHT, SEL_TOP, SEL_LEFT, SEL_BOTTOM)


def ramp(ends):
    ax, ay, bx, by = ends
    dx, dy = float(bx - ax), float(by - ay)
    length = max(np.sqrt(dx * dx + dy * dy), 1.0)
    ux, uy = dx / length, dy / length
    xs = np.arange(WIDTH)[None, :]
    ys = np.arange(HEIGHT)[:, None]
    return np.clip(((xs - ax) * ux + (ys - ay) * uy) / length, 0.0, 1.0)


def gradient(p, c, mode, selection, opacity):
    r = ramp(gradient_ends(mode, selection))
    if p.ndim == 3:
        r = r[:, :, None]
    x = opacity / 100
    first, second = p.astype(np.float64), c.astype(np.float64)
    if x > 0.5:
        first, second = second, first
        x = 1 - x
    d = 2 * x
    value = (first * r + second * (1 - r)) * (1 - d) + d * (first + second) / 2
    return np.rint(value).astype(np.uint8)


def selection_mask():
    mask = np.zeros((HEIGHT, WIDTH), np.uint8)
    mask[SEL_TOP:SEL_BOTTOM + 1, SEL_LEFT:SEL_RIGHT + 1] = 255
    return mask


def feathered(mask, feather):
    # Selected pixels within Feather city-block steps of an unselected one take that distance.
    distance = ndimage.distance_transform_cdt(mask != 0, metric="taxicab")
    out = mask.copy()
    near = (mask != 0) & (distance <= feather)
    out[near] = distance[near]
    for y, x in ((0, 0), (0, WIDTH - 1), (HEIGHT - 1, 0), (HEIGHT - 1, WIDTH - 1)):
        out[y, x] = mask[y, x]
    return out


def selection_boundaries(p, c, opacity):
    feather = int(np.rint(2 * opacity))
    mask = selection_mask()
    if feather > 0:
        mask = feathered(mask, feather)
    threshold = feather + 1
    weight = (mask.astype(np.float32) / np.float32(threshold)).astype(np.float64)
    weight[mask >= threshold] = 1.0
    if p.ndim == 3:
        weight = weight[:, :, None]
    value = (1 - weight) * p.astype(np.float64) + weight * c.astype(np.float64)
    return np.rint(value).astype(np.uint8)


def cases():
    for mode in ("All", "Darkest", "Lightest"):
        yield mode, 0
    for mode in ("VerticalGradient", "HorizontalGradient"):
        yield mode, 0
        yield mode, 1
    yield "SelectionBoundaries", 1


def main():
    rng = np.random.default_rng(20261213)
    pairs = {
        "bgr24": (rng.integers(0, 256, (HEIGHT, WIDTH, 3), np.uint8), rng.integers(0, 256, (HEIGHT, WIDTH, 3), np.uint8)),
        "gray": (rng.integers(0, 256, (HEIGHT, WIDTH), np.uint8), rng.integers(0, 256, (HEIGHT, WIDTH), np.uint8)),
    }
    lines = []
    for name, (previous, current) in pairs.items():
        previous.tofile(f"previous_{name}.raw")
        current.tofile(f"current_{name}.raw")
        for mode, selection in cases():
            for opacity in OPACITIES:
                if mode in ("All", "Darkest", "Lightest"):
                    result = uniform(previous, current, mode, opacity)
                elif mode == "SelectionBoundaries":
                    result = selection_boundaries(previous, current, opacity)
                else:
                    result = gradient(previous, current, mode, selection, opacity)
                crc = zlib.crc32(np.ascontiguousarray(result).tobytes()) & 0xFFFFFFFF
                lines.append(f"{name} {mode} {selection} {opacity} {crc:08x}")
    with open("expected_crc32.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
