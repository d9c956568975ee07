#!/usr/bin/python3
"""Makes the reference files of the resize tests (run from this folder with Debian's python3,
numpy and Pillow; ImageMagick's convert for the Lanczos comparison). The tests read only the
files written here.

Inputs (random bytes, fixed seeds):
  grey.png 37 x 23 8-bit grey, colour.png 37 x 23 24-bit, grey_row.png 17 x 1, grey_column.png
  1 x 17, colour_row.png 17 x 1, colour_column.png 1 x 17.
References: OUT.png for every line of cases.txt, "INPUT OPERATION WIDTH HEIGHT GAMMA OUT", computed
by the numpy transcriptions below. halve, double, box, bilinear and pixel follow the program's
arithmetic step by step (same operation order, double precision, halves to even) and must match
byte for byte; lanczos2, lanczos3, sinc and spline accumulate in single precision like the
program but their kernels go through Python's libm calls.
Kept as a transcription: the block tests compare every building block byte for byte with it, and
the halving, doubling, box and bilinear arithmetic with the 8-bit gamma tables (a fixed chain of
sums, shifts and roundings) is itself the definition. The command tests use independent
formulations of the same resizes (block means, scipy's map_coordinates, weight matrices) from
../cli/commands/make_references.py.
photo.png 240 x 160 (smooth shapes and mild noise) and photo_lanczos_80x53.png, ImageMagick's
-filter Lanczos -resize 80x53! of it.
"""
import math
import subprocess

import numpy as np
from PIL import Image

F32 = np.float32


def round_even(v):
    return int(round(v))  # Python rounds halves to even


class Gamma:
    def __init__(self, g):
        self.to_linear = [F32(0)] + [F32(255 * math.pow(i / 255.0, g)) for i in range(1, 256)]
        self.from_linear = [0] + [min(255, max(0, round_even(255 * math.pow(i / 65280, 1 / g))))
                                  for i in range(1, 65281)]
        self.g = g

    def tl(self, v):
        return float(self.to_linear[v])

    def fl(self, v):
        if not v >= 0:
            return 0
        if v >= 255:
            return 255
        return self.from_linear[min(round_even(v * 256), 65280)]

    def mean2(self, a, b):
        s = self.tl(a) + self.tl(b)
        return min(255, max(0, round_even(255 * math.pow(s / 510, 1 / self.g))))

    def mean4(self, a, b, c, d):
        return self.fl((((self.tl(a) + self.tl(b)) + self.tl(c)) + self.tl(d)) / 4)


def halve(img, g):
    h, w, ch = img.shape
    out = np.zeros((h // 2, w // 2, ch), np.uint8)
    gm = Gamma(g) if g != 1 else None
    for y in range(h // 2):
        for x in range(w // 2):
            for c in range(ch):
                a, b = int(img[2 * y, 2 * x, c]), int(img[2 * y, 2 * x + 1, c])
                d, e = int(img[2 * y + 1, 2 * x, c]), int(img[2 * y + 1, 2 * x + 1, c])
                out[y, x, c] = gm.mean4(a, b, d, e) if gm else (a + b + d + e + 2) >> 2
    return out


def double(img, g):
    h, w, ch = img.shape
    gm = Gamma(g) if g != 1 else None
    two = (lambda a, b: gm.mean2(a, b)) if gm else (lambda a, b: (a + b + 1) >> 1)
    four = (lambda a, b, c, d: gm.mean4(a, b, c, d)) if gm else (lambda a, b, c, d: (a + b + c + d + 2) >> 2)
    out = np.zeros((2 * h, 2 * w, ch), np.uint8)
    P = lambda x, y, c: int(img[y, x, c])
    for y in range(h):
        for c in range(ch):
            if y + 1 < h or h == 1:
                out[2 * y + 1, 0, c] = P(0, y, c)
                for x in range(w - 1):
                    out[2 * y + 1, 2 * x + 1, c] = P(x, y, c)
                    out[2 * y + 1, 2 * x + 2, c] = two(P(x, y, c), P(x + 1, y, c))
                out[2 * y + 1, 2 * w - 1, c] = P(w - 1, y, c)
            if y + 1 < h:
                out[2 * y + 2, 0, c] = two(P(0, y, c), P(0, y + 1, c))
                for x in range(w - 1):
                    out[2 * y + 2, 2 * x + 1, c] = two(P(x, y, c), P(x, y + 1, c))
                    out[2 * y + 2, 2 * x + 2, c] = four(P(x, y, c), P(x + 1, y, c), P(x, y + 1, c), P(x + 1, y + 1, c))
                out[2 * y + 2, 2 * w - 1, c] = two(P(w - 1, y, c), P(w - 1, y + 1, c))
    out[0] = out[1]
    out[2 * h - 1] = out[2 * h - 2]
    return out


def box_spans(n, m):
    if m == 1:
        return [(0, n - 1)]
    step = (n - 1) / (m - 1)
    spans, prev = [], -1
    for i in range(m):
        first = min(prev + 1, n - 1)
        last = min(max(round_even(i * step), first), n - 1)
        spans.append((first, last))
        prev = last
    return spans


def box(img, w2, h2, g):
    h, w, ch = img.shape
    gm = Gamma(g) if g != 1 else None
    rows, cols = box_spans(h, h2), box_spans(w, w2)
    out = np.zeros((h2, w2, ch), np.uint8)
    for y, (r0, r1) in enumerate(rows):
        # column sums over the covered rows first, then along the row (the program's order)
        colsum = [[0.0 if gm else 0 for _ in range(ch)] for _ in range(w)]
        for yy in range(r0, r1 + 1):
            for x in range(w):
                for c in range(ch):
                    colsum[x][c] += gm.tl(int(img[yy, x, c])) if gm else int(img[yy, x, c])
        for x, (c0, c1) in enumerate(cols):
            count = (r1 - r0 + 1) * (c1 - c0 + 1)
            for c in range(ch):
                s = 0.0 if gm else 0
                for xx in range(c0, c1 + 1):
                    s += colsum[xx][c]
                if gm:
                    out[y, x, c] = gm.fl(s / count)
                elif ch == 1:
                    out[y, x, c] = round_even(s / count)
                else:
                    out[y, x, c] = round_even(s * (1.0 / count))
    return out


def bilinear_axis(n, m):
    if m <= 1:
        start, step = 0.5, 0.0
    elif n <= m:
        start, step = 0.0, (n - 1) / (m - 1)
    else:
        d = m / n
        if d >= 0.5:
            start, step = 1 - d, (n - 1 - 2 * (1 - d)) / (m - 1)
        else:
            start, step = 0.5, (n - 2) / (m - 1)
    samples = []
    for i in range(m):
        pos = start + i * step
        idx = int(pos)
        samples.append((n - 1, n - 1, 0.0) if idx >= n - 1 else (idx, idx + 1, pos - idx))
    return samples


def bilinear(img, w2, h2, g):
    h, w, ch = img.shape
    gm = Gamma(g) if g != 1 else None
    cols, rows = bilinear_axis(w, w2), bilinear_axis(h, h2)
    out = np.zeros((h2, w2, ch), np.uint8)
    val = (lambda v: gm.tl(v)) if gm else (lambda v: v)
    for y, (t, b, fy) in enumerate(rows):
        for x, (l, r, fx) in enumerate(cols):
            w00, w10, w01, w11 = (1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy
            for c in range(ch):
                v = (w00 * val(int(img[t, l, c])) + w10 * val(int(img[t, r, c])) +
                     w01 * val(int(img[b, l, c])) + w11 * val(int(img[b, r, c])))
                out[y, x, c] = gm.fl(v) if gm else round_even(v)
    return out


def pixel(img, w2, h2, g):
    h, w, ch = img.shape
    ys = [y * h // h2 for y in range(h2)]
    xs = [x * w // w2 for x in range(w2)]
    return img[np.ix_(ys, xs)]


def lanczos(a):
    def k(x):
        x = float(F32(x))
        if abs(x) < 1e-8:
            return F32(1)
        if abs(x) >= a:
            return F32(0)
        px = math.pi * x
        return F32(a * math.sin(px) * math.sin(px / a) / (px * px))
    return k


def sinc(x):
    x = float(F32(x))
    if abs(x) < 1e-8:
        return F32(1)
    px = math.pi * x
    return F32(math.sin(px) / px)


def filter_taps(kernel, support, n, m):
    step = (n - 1) / max(m - 1, 1)
    scale = (m - 1) / max(n - 1, 1)
    first_pos = 0.0
    if m == 1 and n > 1:
        first_pos, scale = (n - 1) / 2.0, 1 / step
    reducing = m < n
    reach = support * step if reducing else support
    taps = []
    for i in range(m):
        g = first_pos + step * i
        line = []
        for j in range(math.floor(g - reach), math.ceil(g + reach) + 1):
            wgt = F32(scale * float(kernel(F32(scale * (j - g))))) if reducing else kernel(F32(j - g))
            line.append((min(max(j, 0), n - 1), wgt))
        s = sum(float(wt) for _, wt in line)
        taps.append([(j, F32(float(wt) / s) if s > 0 else F32(0)) for j, wt in line])
    return taps


def filter_line(taps):
    def run(line):
        out = np.zeros(len(taps), np.float32)
        for i, t in enumerate(taps):
            acc = F32(0)
            for j, wt in t:
                acc = F32(acc + F32(wt * line[j]))
            out[i] = acc
        return out
    return run


def spline_line(n, m):
    spacing = 1.0 if m == 1 else (0.0 if n == 1 else (m - 1) / (n - 1))
    knots = [k * spacing for k in range(n)]
    at = [(n - 1) / 2.0] if m == 1 else [float(j) for j in range(m)]

    def run(line):
        y = [float(v) for v in line]
        if n == 1:
            return np.full(m, line[0], np.float32)
        h = [knots[k + 1] - knots[k] for k in range(n - 1)]
        r = [(y[k + 1] - y[k]) / h[k] for k in range(n - 1)]
        if n == 2:
            b = [r[0], r[0]]
        else:
            # natural spline slopes: dense solve of the same system (a different method from the
            # program's elimination, so rounding may differ in the last bits)
            N = n - 2
            A = np.zeros((N, N))
            rhs = np.zeros(N)
            for i in range(N):
                k = i + 1
                A[i, i] = 2 * (h[k - 1] + h[k])
                rhs[i] = 3 * (h[k] * r[k - 1] + h[k - 1] * r[k])
                if i > 0:
                    A[i, i - 1] = h[k]
                if i + 1 < N:
                    A[i, i + 1] = h[k - 1]
                if k == 1:
                    A[i, i] -= 0.5 * h[1]
                    rhs[i] -= 1.5 * h[1] * r[0]
                if k == n - 2:
                    A[i, i] -= 0.5 * h[n - 3]
                    rhs[i] -= 1.5 * h[n - 3] * r[n - 2]
            inner = list(np.linalg.solve(A, rhs))
            b = [(3 * r[0] - inner[0]) / 2] + inner + [(3 * r[n - 2] - inner[-1]) / 2]
        out = np.zeros(m, np.float32)
        for j, x in enumerate(at):
            k = sum(1 for kn in knots if kn <= x) - 1
            k = min(max(k, 0), n - 2)
            hk, t = h[k], x - knots[k]
            e = (b[k + 1] + b[k] - 2 * r[k]) / (hk * hk)
            c = (r[k] - b[k]) / hk - hk * e
            out[j] = y[k] + t * (b[k] + t * (c + t * e))
        return out
    return run


def resampled(img, w2, h2, g, make_line):
    h, w, ch = img.shape
    gm = Gamma(g) if g != 1 else None
    lin = np.vectorize(lambda v: gm.to_linear[v] if gm else F32(v), otypes=[np.float32])(img)
    across, down = make_line(w, w2), make_line(h, h2)
    mid = np.zeros((h, w2, ch), np.float32)
    for y in range(h):
        for c in range(ch):
            mid[y, :, c] = np.clip(across(lin[y, :, c]), 0, 255)
    out = np.zeros((h2, w2, ch), np.uint8)
    for x in range(w2):
        for c in range(ch):
            col = down(mid[:, x, c])
            for y in range(h2):
                v = float(col[y])
                out[y, x, c] = 0 if not v > 0 else 255 if v >= 255 else (gm.fl(v) if gm else round_even(v))
    return out


def filtered(kernel, support):
    return lambda img, w2, h2, g: resampled(img, w2, h2, g,
                                            lambda n, m: filter_line(filter_taps(kernel, support, n, m)))


OPERATIONS = {
    "halve": lambda img, w2, h2, g: halve(img, g),
    "double": lambda img, w2, h2, g: double(img, g),
    "box": box,
    "bilinear": bilinear,
    "pixel": pixel,
    "lanczos2": filtered(lanczos(2), 2),
    "lanczos3": filtered(lanczos(3), 3),
    "sinc": filtered(sinc, 8),
    "spline": lambda img, w2, h2, g: resampled(img, w2, h2, g, spline_line),
}


def save(arr, name):
    if arr.shape[2] == 1:
        Image.fromarray(arr[:, :, 0], "L").save(name)
    else:
        Image.fromarray(arr, "RGB").save(name)


def main():
    rng = np.random.default_rng(17)
    inputs = {
        "grey": rng.integers(0, 256, (23, 37, 1), dtype=np.uint8),
        "colour": rng.integers(0, 256, (23, 37, 3), dtype=np.uint8),
        "grey_row": rng.integers(0, 256, (1, 17, 1), dtype=np.uint8),
        "grey_column": rng.integers(0, 256, (17, 1, 1), dtype=np.uint8),
        "colour_row": rng.integers(0, 256, (1, 17, 3), dtype=np.uint8),
        "colour_column": rng.integers(0, 256, (17, 1, 3), dtype=np.uint8),
    }
    for name, arr in inputs.items():
        save(arr, name + ".png")
    # (input, operation, width, height)
    plan = []
    for name in ("grey", "colour"):
        plan += [(name, "halve", 18, 11), (name, "double", 74, 46), (name, "box", 11, 7), (name, "box", 1, 3),
                 (name, "bilinear", 60, 40), (name, "bilinear", 25, 15), (name, "bilinear", 12, 9),
                 (name, "bilinear", 50, 20), (name, "bilinear", 1, 23), (name, "pixel", 60, 10),
                 (name, "lanczos2", 20, 30), (name, "lanczos3", 15, 9), (name, "lanczos3", 80, 50),
                 (name, "sinc", 30, 19), (name, "spline", 61, 31), (name, "spline", 20, 12)]
    for name in ("grey_row", "colour_row"):
        plan += [(name, "double", 34, 2), (name, "bilinear", 40, 3), (name, "bilinear", 9, 1),
                 (name, "box", 4, 1), (name, "pixel", 40, 2), (name, "lanczos3", 40, 2), (name, "spline", 30, 1)]
    for name in ("grey_column", "colour_column"):
        plan += [(name, "double", 2, 34), (name, "bilinear", 3, 40), (name, "bilinear", 1, 9),
                 (name, "box", 1, 4), (name, "pixel", 2, 40), (name, "lanczos3", 2, 40), (name, "spline", 1, 30)]
    lines = []
    for name, op, w2, h2 in plan:
        for g in (1, 2.2):
            if op == "pixel" and g != 1:
                continue
            out_name = f"{name}_{op}_{w2}x{h2}_g{g}.png"
            save(OPERATIONS[op](inputs[name], w2, h2, g), out_name)
            lines.append(f"{name} {op} {w2} {h2} {g} {out_name}")
    with open("cases.txt", "w") as f:
        f.write("\n".join(lines) + "\n")

    # A photo-like picture for the comparison with ImageMagick.
    yy, xx = np.mgrid[0:160, 0:240].astype(np.float64)
    photo = np.zeros((160, 240, 3))
    photo[..., 0] = 128 + 100 * np.sin(xx / 23) * np.cos(yy / 31)
    photo[..., 1] = 60 + 150 * ((xx - 120) ** 2 + (yy - 80) ** 2 < 50 ** 2) + 20 * np.sin(xx / 5)
    photo[..., 2] = 255 * xx / 239 * (yy > 40)
    photo += rng.normal(0, 6, photo.shape)
    save(np.clip(np.round(photo), 0, 255).astype(np.uint8), "photo.png")
    subprocess.run(["convert", "photo.png", "-filter", "Lanczos", "-resize", "80x53!", "PNG24:photo_lanczos_80x53.png"],
                   check=True)


if __name__ == "__main__":
    main()
