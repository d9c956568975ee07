#!/usr/bin/python3
"""Reference files of the colour-model tests, computed independently in numpy (float64).

  forward.bin   for the first 100000 colours of the generator below: H, S, I, then L, a, b bytes
  inverse.bin   for the first 20000 triples: HSI->RGB (R, G, B), then Lab->RGB (R, G, B)
  combine.bin   two random 37 x 23 byte images A and B, then CombineTwo of them for the
                operations 0 (offset 128), 1 (offset -40), 4, 5, 6, 7, 8, each 37 x 23 bytes
  rose.png      ImageMagick's built-in photo "rose:" (70 x 46, 24-bit)
  rose_pca.txt  correlation matrix of its blue, green, red bytes (3 lines), the eigenvalue shares
                in decreasing order (1 line), the unit eigenvectors as rows in blue, green, red
                order (3 lines), all from numpy.linalg.eigh

Run from this folder: ./make_references.py (needs numpy, Pillow and ImageMagick's convert).
"""
import subprocess
import numpy as np
from PIL import Image


def colours(count):
    """The test's generator: a 64-bit LCG, bits 40..63 as 0xRRGGBB."""
    state = 12345
    out = np.empty((count, 3), dtype=np.float64)
    for i in range(count):
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        value = state >> 40
        out[i] = ((value >> 16) & 255, (value >> 8) & 255, value & 255)
    return out


def to_byte(v):
    return np.clip(np.rint(v), 0, 255).astype(np.uint8)  # rint: halves to even


def rgb_to_hsi(rgb):
    R, G, B = rgb.T
    I = np.rint((R + G + B) / 3)
    r, g, b = R / 255, G / 255, B / 255
    with np.errstate(all="ignore"):
        S = np.rint(255 - 3 / (r + g + b) * np.minimum(np.minimum(R, G), B))
        num = ((r - g) + (r - b)) / 2
        den = np.sqrt((r - g) ** 2 + (r - b) * (g - b))
        theta = np.arccos(np.clip(num / den, -1, 1))
    steps = np.where(G >= B, theta * 255 / (2 * np.pi), (2 * np.pi - theta) * 255 / (2 * np.pi))
    # Two equal channels give exact half steps (42.5, 127.5, 212.5): round those as exact halves.
    half = np.floor(steps) + 0.5
    H = np.rint(np.where(np.abs(steps - half) < 1e-9, half, steps))
    S = np.where(I == 0, 0, S)
    H = np.where((I == 0) | (S == 0), 0, H)
    return np.stack([to_byte(H), to_byte(S), to_byte(I)], axis=1)


def hsi_to_rgb(hsi):
    H, S, I = hsi.T
    s = S / 255
    start = np.where(H <= 85, 0, np.where(H <= 169, 85, 170))
    x = (H - start) * 2 * np.pi / 255
    w = 1 + s * np.cos(x) / np.cos(np.pi / 3 - x)
    low = 1 - s
    third = 3 - (w + low)
    red = np.select([H <= 85, H <= 169], [w, low], third)
    green = np.select([H <= 85, H <= 169], [third, w], low)
    blue = np.select([H <= 85, H <= 169], [low, third], w)
    return np.stack([to_byte(I * red), to_byte(I * green), to_byte(I * blue)], axis=1)


def lab_f(t):
    return np.where(t > 0.008856, np.cbrt(t), 7.787 * t + 16 / 116)


def rgb_to_lab(rgb):
    R, G, B = rgb.T
    X = (0.412453 * R + 0.357580 * G + 0.180423 * B) / 242.36628
    Y = (0.212671 * R + 0.715160 * G + 0.072169 * B) / 255
    Z = (0.019334 * R + 0.119193 * G + 0.950227 * B) / 277.63227
    L = np.where(Y > 0.008856, 116 * lab_f(Y) - 16, 903.3 * Y)
    a = 500 * (lab_f(X) - lab_f(Y))
    b = 200 * (lab_f(Y) - lab_f(Z))
    return np.stack([to_byte(L * 2.55), to_byte(a * 1.275 + 127.5), to_byte(b * 1.275 + 127.5)], axis=1)


def lab_to_rgb(lab):
    Lb, ab, bb = lab.T
    L = Lb * 100 / 255
    root = (L + 16) / 116
    cube = root * root * root
    Y = np.where(cube <= 0.008856, L / 903.3, cube)
    g = lab_f(Y)
    fx = (ab - 127.5) / 1.275 / 500 + g
    fz = g - (bb - 127.5) / 1.275 / 200
    back = lambda t: np.where(t > 0.206893, t * t * t, (t - 16 / 116) / 7.787)
    X = back(fx) * 0.950456
    Z = back(fz) * 1.088754
    m = np.array([[3.240479, -1.537150, -0.498535], [-0.969256, 1.875992, 0.041556], [0.055648, -0.204043, 1.057311]])
    rgb = [255 * (m[k, 0] * X + m[k, 1] * Y + m[k, 2] * Z) for k in range(3)]
    return np.stack([to_byte(c) for c in rgb], axis=1)


def write_colour_references():
    rgb = colours(100000)
    np.concatenate([rgb_to_hsi(rgb), rgb_to_lab(rgb)], axis=1).tofile("forward.bin")
    triples = rgb[:20000]
    np.concatenate([hsi_to_rgb(triples), lab_to_rgb(triples)], axis=1).tofile("inverse.bin")


def write_combine_reference():
    rng = np.random.default_rng(7)
    a = rng.integers(0, 256, (23, 37)).astype(np.int64)
    b = rng.integers(0, 256, (23, 37)).astype(np.int64)
    results = [np.clip(a + 128 - b, 0, 255), np.clip(a + b - 40, 0, 255), a & b, a | b, a ^ b,
               np.minimum(a, b), np.maximum(a, b)]
    np.concatenate([x.astype(np.uint8).ravel() for x in [a, b] + results]).tofile("combine.bin")


def write_pca_reference():
    subprocess.run(["convert", "rose:", "-strip", "PNG24:rose.png"], check=True)
    rgb = np.asarray(Image.open("rose.png").convert("RGB"), dtype=np.float64).reshape(-1, 3)
    bgr = rgb[:, ::-1]
    corr = np.corrcoef(bgr, rowvar=False)
    values, vectors = np.linalg.eigh(corr)
    order = np.argsort(values)[::-1]
    with open("rose_pca.txt", "w") as out:
        for row in corr:
            out.write(" ".join(repr(float(v)) for v in row) + "\n")
        out.write(" ".join(repr(float(v)) for v in values[order] / values.sum()) + "\n")
        for k in order:
            out.write(" ".join(repr(float(v)) for v in vectors[:, k]) + "\n")


if __name__ == "__main__":
    write_colour_references()
    write_combine_reference()
    write_pca_reference()
