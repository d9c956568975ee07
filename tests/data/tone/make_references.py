#!/usr/bin/python3
"""Reference files of the tone tests, computed independently in numpy (Python's round() is
halves-to-even, like the program's).

  generators.txt  one line per table: a name, ":" and the 256 entries, for the generator cases
                  listed in CASES below
  grey.png        the grey photo ../jpeg/grey.pgm as an 8-bit grey PNG
  histograms.txt  numpy.bincount of rose.png (../colour/rose.png) for its blue, green and red
                  bytes and for all bytes, then of grey.png: one line each
  lut.bin         a 256-byte table (a seeded permutation)
  rose_lut.bin    rose.png's pixels (rows of blue, green, red) with every byte mapped through
                  lut.bin, then with only the green byte mapped

Run from this folder: ./make_references.py (needs numpy and Pillow).
"""
import numpy as np
from PIL import Image


def clamp(v):
    return max(0, min(255, v))


def levels(black, white):
    lut = [0] * 256
    for i in range(256):
        if i >= white:
            lut[i] = 255
    if white > black:
        for i in range(max(black, 0), min(white, 255) + 1):
            lut[i] = clamp(round((i - black) * 255 / (white - black)))
    return lut


def gamma(g):
    return [0] + [clamp(round(255 * (i / 255) ** (1 / g))) for i in range(1, 256)]


def threshold(t):
    return [255 if (i > t if t >= 0 else i <= -t) else 0 for i in range(256)]


def equalize(bins, levels_):
    n = sum(bins)
    if n == 0 or levels_ < 2:
        return list(range(256))
    d = round(bins[0] / n * 255)
    if d == 255:
        d = 127
    lut = list(range(256))
    c = bins[0]
    for i in range(254):
        c += bins[i + 1]
        inner = int(levels_ * ((c * 255 / n - d) / (255 - d) * 255) / 256)  # trunc toward zero
        lut[i + 1] = clamp(min(int(inner * 256 / (levels_ - 1)), 255))
    lut[0], lut[255] = 0, 255
    return lut


def quantize(levels_):
    return [min((levels_ * i // 256) * 256 // (levels_ - 1), 255) for i in range(256)]


def zero_point(z):
    lut = [0] * 256
    if z > 0:
        for i in range(z + 1):
            lut[i] = clamp(round(255 - i / z * 255))
    if z <= 254:
        for i in range(z, 256):
            lut[i] = clamp(round((i - z) / (255 - z) * 255))
    return lut


def lagrange(values, first, count, u):
    total = 0.0
    for j in range(first, first + count):
        w = 1.0
        for m in range(first, first + count):
            if m != j:
                w *= (u - m) / (j - m)
        total += w * values[j]
    return total


def curve(points, start=None):
    lut = list(range(256)) if start is None else list(start)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    n = len(points)
    win = min(n, 4)
    for seg in range(n - 1):
        first = min(max(seg - 1, 0), n - win)
        for k in range(1, 385):
            u = seg + k / 384
            x = round(lagrange(xs, first, win, u))
            if 0 <= x <= 255:
                lut[x] = clamp(round(lagrange(ys, first, win, u)))
    for x, y in (points[0], points[-1]):
        if 0 <= x <= 255:
            lut[x] = clamp(y)
    return lut


def brightness_contrast(a, b):
    n = 1 if b < 0 else 0
    lo = b < 75
    pts = [(-max(n, a - b if b < 0 else a), 0),
           (b - a + 40 if lo else 114 - a, 40 if lo else 188 - 2 * b),
           (127 - a, 127),
           (215 - b - a if lo else 141 - a, 215 if lo else 2 * b + 67),
           (n - min(0, a + b if b < 0 else a) + 255, 255)]
    return curve(pts)


ROSE = np.asarray(Image.open('../colour/rose.png').convert('RGB'))[:, :, ::-1].copy()  # BGR
Image.open('../jpeg/grey.pgm').convert('L').save('grey.png')
GREY = np.asarray(Image.open('grey.png'))
ROSE_GREEN = np.bincount(ROSE[:, :, 1].ravel(), minlength=256).tolist()
SPIKE = [0] * 256
SPIKE[0] = 1000  # nearly everything black: d = 255 becomes 127
SPIKE[200] = 1

CASES = [
    ('levels 0 255', levels(0, 255)),
    ('levels -127 255', levels(-127, 255)),
    ('levels 30 200', levels(30, 200)),
    ('levels 0 382', levels(0, 382)),
    ('levels 100 50', levels(100, 50)),
    ('gamma 1', gamma(1)),
    ('gamma 2.2', gamma(2.2)),
    ('gamma 0.45', gamma(0.45)),
    ('threshold 127', threshold(127)),
    ('threshold -10', threshold(-10)),
    ('equalize rose-green 256', equalize(ROSE_GREEN, 256)),
    ('equalize rose-green 5', equalize(ROSE_GREEN, 5)),
    ('equalize spike 256', equalize(SPIKE, 256)),
    ('quantize 2', quantize(2)),
    ('quantize 7', quantize(7)),
    ('quantize 256', quantize(256)),
    ('zero-point 0', zero_point(0)),
    ('zero-point 255', zero_point(255)),
    ('zero-point 100', zero_point(100)),
    ('brightness-contrast 0 0', brightness_contrast(0, 0)),
    ('brightness-contrast 40 -30', brightness_contrast(40, -30)),
    ('brightness-contrast -20 100', brightness_contrast(-20, 100)),
    ('curve 2', curve([(0, 30), (255, 200)])),
    ('curve 3', curve([(0, 0), (128, 200), (255, 255)])),
    ('curve 4', curve([(0, 0), (85, 40), (170, 215), (255, 255)])),
    ('curve 6', curve([(0, 255), (40, 180), (90, 120), (150, 130), (210, 40), (255, 0)])),
]

with open('generators.txt', 'w') as out:
    for name, lut in CASES:
        assert len(lut) == 256 and all(0 <= v <= 255 for v in lut), name
        out.write(name + ':' + ' '.join(str(v) for v in lut) + '\n')

with open('histograms.txt', 'w') as out:
    for plane in (ROSE[:, :, 0], ROSE[:, :, 1], ROSE[:, :, 2], ROSE, GREY):
        out.write(' '.join(str(v) for v in np.bincount(plane.ravel(), minlength=256)) + '\n')

LUT = np.random.default_rng(19).permutation(256).astype(np.uint8)
LUT.tofile('lut.bin')
all_mapped = LUT[ROSE]
green_mapped = ROSE.copy()
green_mapped[:, :, 1] = LUT[ROSE[:, :, 1]]
with open('rose_lut.bin', 'wb') as out:
    out.write(all_mapped.tobytes())
    out.write(green_mapped.tobytes())
