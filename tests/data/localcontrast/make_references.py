#!/usr/bin/python3
"""Writes the references of tests/processing/tone/LocalContrastTest.cpp.

A random 64 x 48 colour image and a random grey image go through a numpy transcription of the
local contrast filter, one case per line of CASES (a single run from scratch each). The
envelopes, the smoothing and the edge magnitude are the transcriptions of
tests/data/mapfilters/make_references.py; everything else (colour planes, the point steps, the
gradient levels and the output modes) is written out here in float32 as the filter defines it.
No library stands in for the filter: its envelopes, point steps and output modes are the
definition, written out from the description.
Outputs are PNG files case_<i>.png (RGB, or L for the grey source).
Run: /usr/bin/python3 tests/data/localcontrast/make_references.py
"""
import importlib.util
import math
import os

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('mapfilters', os.path.join(HERE, '..', 'mapfilters', 'make_references.py'))
mapfilters = importlib.util.module_from_spec(spec)
spec.loader.exec_module(mapfilters)

F = np.float32
YCBCR = np.array([[0.299, 0.587, 0.114, 0], [-0.16875, -0.33126, 0.5, 127.5], [0.5, -0.41869, -0.08131, 127.5],
                  [0, 0, 0, 1]])
INVERSE = np.linalg.inv(YCBCR)
MINUS_LN2 = -0.69314718056

# (source, method, contrast, filter size, saturation, low gamma, high gamma, edge strength, selection)
CASES = [
    ('colour', 0, 100, 50, 100, 0, 0, 0, None),
    ('colour', 0, 100, 20, 100, 30, 60, 0, None),
    ('colour', 1, 150, 30, 0, 0, 0, 0, None),
    ('colour', 1, 100, 30, 100, 0, 0, 50, None),
    ('colour', 1, 100, 30, 40, 20, 20, 0, None),
    ('colour', 1, 255, 10, 50, 0, 0, 0, None),
    ('colour', 2, 120, 10, 100, 0, 0, 0, None),
    ('colour', 2, 80, 25, 0, 0, 0, 0, (10, 5, 30, 20)),
    ('colour', 3, 150, 20, 60, 0, 0, 0, None),
    ('colour', 3, 100, 20, 100, 40, 0, 0, None),
    ('grey', 0, 100, 50, 100, 0, 0, 0, None),
    ('grey', 2, 100, 30, 100, 0, 0, 0, None),
    ('grey', 3, 100, 30, 100, 10, 50, 0, None),
]


def to_planes(rgb, matrix):
    r, g, b = (rgb[..., k].astype(np.float64) for k in range(3))
    return [(matrix[k][0] * r + matrix[k][1] * g + matrix[k][2] * b + matrix[k][3]).astype(F) for k in range(3)]


def through(planes, matrix):
    a, b, c = (p.astype(np.float64) for p in planes)
    return [(matrix[k][0] * a + matrix[k][1] * b + matrix[k][2] * c + matrix[k][3]).astype(F) for k in range(3)]


def to_bytes(a):
    a = np.nan_to_num(a.astype(np.float64), nan=0.0)
    return np.clip(np.rint(a), 0, 255).astype(np.uint8)


def normalize(x, low, high):
    d = high - low
    with np.errstate(divide='ignore', invalid='ignore'):
        return np.where(d > 0, (x - low) / d * F(255), x).astype(F)


def gamma_normalize(x, low, high, light, limits):
    d = high - low
    with np.errstate(divide='ignore', invalid='ignore'):
        b = np.where(d > 0, (x - low) / d, x / F(255)).astype(F)
        c = np.where(d > 0, (light - low) / d, light / F(255)).astype(F)
    out = b.copy()
    for i in np.ndindex(b.shape):
        if c[i] > 0 and 0 < b[i] < 1:
            g = limits[1] if c[i] == 1 else min(max(MINUS_LN2 / math.log(float(c[i])), limits[0]), limits[1])
            out[i] = F(float(b[i]) ** g)
    return (F(255) * out).astype(F)


def reduce_shadows(x, light, mean, contrast):
    a = F(contrast / 100 * (float(mean) + F(0.1)))
    return (a * x / np.maximum(light + F(0.1), F(0.1))).astype(F)


def enforce_minimum_range(low, high, r):
    if r <= 0:
        return low, high
    d = high - low
    narrow = d < r
    new_low = np.where(narrow, low + low * (F(r) - d) / (d - F(255)), low).astype(F)
    return new_low, np.where(narrow, new_low + F(r), high).astype(F)


def clip_levels(values, count):
    bins = np.bincount(values.ravel(), minlength=256)
    black = next((i for i in range(256) if bins[:i + 1].sum() > count), -1)
    white = next((i for i in range(255, -1, -1) if bins[i:].sum() > count), -1)
    return (0, 255) if black < 0 or white < 0 or white <= black else (black, white)


def gradient_levels(raw, strength, band_percent):
    h, w = raw.shape[:2]
    band = min(max(int(np.rint((h - 1) * band_percent / 100)), 0), h - 1)
    count = raw.size // 10000
    bt, wt = clip_levels(raw[:band + 1], count)
    bb, wb = clip_levels(raw[h - 1 - band:], count)
    low = np.zeros((h, w), F)
    high = np.zeros((h, w), F)
    for y in range(h):
        position = F(y) / F(h - 1) if h > 1 else F(0.5)
        t = min(max((position - F(0.5)) * F(strength / 100) + F(0.5), F(0)), F(1))
        low[y] = (F(1) - t) * F(bt) + t * F(bb)
        high[y] = (F(1) - t) * F(wt) + t * F(wb)
    return low, high


def local_contrast(raw, method, p1, p2, p3, low_gamma, high_gamma, edge, selection):
    colour = raw.ndim == 3
    if method == 0 and not colour:
        method = 1
    h, w = raw.shape[:2]
    diagonal = math.sqrt(w * w + h * h) / 100
    planes = to_planes(raw, YCBCR) if colour else [raw.astype(F)]
    rgb = [raw[..., k].astype(F) for k in range(3)] if colour else None
    gamma_on = method != 2 and (low_gamma > 0 or high_gamma > 0)
    limits = (MINUS_LN2 / math.log((127.5 - low_gamma) / 255), MINUS_LN2 / math.log((high_gamma + 127.5) / 255))
    light, mean, low, high = None, None, None, None
    if method == 3:
        low, high = gradient_levels(raw, p1, p2)
    elif method in (0, 1):
        weights = None
        if method == 1 and edge > 0:
            weights = mapfilters.edge_magnitude(planes[0], 0, 1.0)
            weights = np.clip(F(1) - weights * F(edge / 100), F(0.01), F(1)).astype(F)
        x = p2 * diagonal / 2
        sources = (np.minimum(np.minimum(rgb[0], rgb[1]), rgb[2]), np.maximum(np.maximum(rgb[0], rgb[1]), rgb[2])) \
            if method == 0 else (planes[0], planes[0])
        if weights is None:
            low = mapfilters.envelope(sources[0], 0, x, False)
            high = mapfilters.envelope(sources[1], 0, x, True)
        else:
            low = mapfilters.weighted_envelope(sources[0], weights, x, False)
            high = mapfilters.weighted_envelope(sources[1], weights, x, True)
    if gamma_on or method == 2:
        light = mapfilters.smooth(planes[0], 0, p2 * diagonal)
    if method in (0, 1):
        low, high = enforce_minimum_range(low, high, 255 - p1)
    if method == 2:
        if selection is None:
            mean = F(np.cumsum(light.ravel(), dtype=F)[-1] / F(light.size))
        else:
            left, top, right, bottom = selection
            mean = F(light[top:bottom + 1, left:right + 1].astype(np.float64).mean())

    def step(x):
        if method == 2:
            return reduce_shadows(x, light, mean, p1)
        if gamma_on:
            return gamma_normalize(x, low, high, light, limits)
        return normalize(x, low, high)

    if not colour:
        return to_bytes(step(planes[0]))
    mode = 2 if method == 0 else (1 if p3 < 0.1 else (3 if p3 <= 99.9 else 2))
    lum = through([step(planes[0]), planes[1], planes[2]], INVERSE) if mode in (1, 3) else None
    channels = [step(p) for p in rgb] if mode in (2, 3) else None
    if mode == 1:
        out = lum
    elif mode == 2:
        out = channels
    else:
        s = F(p3 / 100)
        out = [((F(1) - s) * lum[k] + s * channels[k]).astype(F) for k in range(3)]
    return np.stack([to_bytes(p) for p in out], axis=-1)


def main():
    rng = np.random.default_rng(68)
    # Smooth random structure plus noise, so that envelopes and gradients have something to follow.
    y, x = np.mgrid[0:48, 0:64]
    base = 60 + 1.5 * y + 40 * np.sin(x / 6.0)
    colour = np.stack([base + 30 * np.cos(y / 5.0), base * 0.8, 200 - base * 0.5], axis=-1)
    colour = np.clip(colour + rng.uniform(-25, 25, colour.shape), 0, 255).astype(np.uint8)
    grey = np.clip(base * 0.9 + rng.uniform(-30, 30, base.shape), 0, 255).astype(np.uint8)
    Image.fromarray(colour, 'RGB').save(os.path.join(HERE, 'colour.png'))
    Image.fromarray(grey, 'L').save(os.path.join(HERE, 'grey.png'))
    sources = {'colour': colour, 'grey': grey}
    for i, (name, *settings) in enumerate(CASES):
        out = local_contrast(sources[name], *settings)
        Image.fromarray(out, 'RGB' if out.ndim == 3 else 'L').save(os.path.join(HERE, 'case_%d.png' % i))


if __name__ == '__main__':
    main()
