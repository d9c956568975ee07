#!/usr/bin/python3
"""Writes the references of tests/maps/filters and tests/maps/interpolation.

Every reference is computed here, independently of our C++ code: the recursive filters, the
envelopes and the Wiener doubling are direct numpy transcriptions of their definitions (loops over
lines, float64 or float32 arithmetic), the resizing reference is scipy.ndimage.map_coordinates
(order=1), the median reference scipy.ndimage.median_filter, the least-squares references
numpy.linalg.lstsq and a ridge solve.

Results of several cases are stacked vertically into one MAP file per kind (block after block in
the loop order documented beside each writer); MAP files hold doubles (type 128) or singles (64).
Run: /usr/bin/python3 tests/data/mapfilters/make_references.py
"""
import os
import struct
import zlib

import numpy as np
import scipy.ndimage

HERE = os.path.dirname(os.path.abspath(__file__))
DIRECTIONS = (0, 1, 2)
STRENGTHS = (0.5, 3.0, 40.0)


def write_map(name, array):
    array = np.atleast_2d(array)
    element_type, dtype = (64, '<f4') if array.dtype == np.float32 else (128, '<f8')
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = packer.compress(array.astype(dtype).tobytes()) + packer.flush()
    header = b'MAP' + struct.pack('<iiii', 1, element_type, array.shape[1], array.shape[0]) + bytes([1, 1])
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(header + data)


# ---- recursive one-pole filters: each works on 1-D lines; rows are lines along x ----

def lines_apply(a, direction, line_filter, rows=True, columns=True):
    """Applies line_filter (in place on a 1-D array view) to rows, then to columns."""
    a = a.copy()
    if direction in (0, 1) and rows:
        for y in range(a.shape[0]):
            line_filter(a[y, :])
    if direction in (0, 2) and columns:
        for x in range(a.shape[1]):
            line_filter(a[:, x])
    return a


def pole(beta, t):
    return t(beta), t(1.0 / (beta + 1.0))


def smooth(a, direction, x):
    t = a.dtype.type
    beta, c = pole(x / 4 if direction == 0 else x / 2, t)

    def f(v):
        s = v[0]
        for i in range(len(v)):
            s = c * (beta * s + v[i])
            v[i] = s
        for i in range(len(v) - 1, -1, -1):
            s = c * (beta * s + v[i])
            v[i] = s
    return lines_apply(a, direction, f)


def two_axis(a, direction, line_out):
    """Row and column results of a filter that maps an input line to an output line; with no
    result maps: direction 1 the row result, 2 the column result, 0 their sum."""
    rows = np.zeros_like(a)
    cols = np.zeros_like(a)
    for y in range(a.shape[0]):
        rows[y, :] = line_out(a[y, :].copy())
    for x in range(a.shape[1]):
        cols[:, x] = line_out(a[:, x].copy())
    return {1: rows, 2: cols, 0: rows + cols}[direction]


def high_pass(a, direction, x):
    t = a.dtype.type
    beta, c = pole(x / 4, t)

    def f(v):
        out = np.zeros_like(v)
        s = v[0]
        for i in range(len(v)):
            s = c * (beta * s + v[i])
            out[i] = v[i] - s
        s2 = out[-1]
        for i in range(len(v) - 1, -1, -1):
            s2 = c * (out[i] + beta * s2)
            out[i] = out[i] - s2
        return out
    return two_axis(a, direction, f)


def edge_magnitude(a, direction, x):
    t = a.dtype.type
    beta, c = pole(x, t)

    def f(v):
        back = np.zeros_like(v)
        s = v[-1]
        for i in range(len(v) - 1, -1, -1):
            s = c * (beta * s + v[i])
            back[i] = s
        out = np.zeros_like(v)
        s = v[0]
        for i in range(len(v)):
            s = c * (beta * s + v[i])
            out[i] = abs(s - back[i])
        return out
    return two_axis(a, direction, f)


def hold(upper, v, l):
    """(new element, new running value)."""
    beyond = v < l if upper else v > l
    return (l, l) if beyond else (v, v)


def envelope(a, direction, x, upper):
    t = np.float32
    beta, c = pole(x / 4 if direction == 0 else x / 2, t)

    def f(v):
        n = len(v)
        fw, bw = v[0], v[n - 1]
        for i in range(n):
            fw = c * (v[i] + beta * fw)
            v[i], fw = hold(upper, v[i], fw)
            j = n - 1 - i
            bw = c * (v[j] + beta * bw)
            v[j], bw = hold(upper, v[j], bw)
    for _ in range(2):
        a = lines_apply(a, direction, f)
    return a


def weighted_envelope(a, w, x, upper):
    scale = np.float32(x / 16)
    one = np.float32(1)
    a = a.copy()

    def f(v, wl):
        n = len(v)
        fw, bw = v[0], v[n - 1]
        for i in range(n):
            b = scale * wl[i]
            fw = (v[i] + b * fw) / (b + one)
            v[i], fw = hold(upper, v[i], fw)
            j = n - 1 - i
            b = scale * wl[j]
            bw = (v[j] + b * bw) / (b + one)
            v[j], bw = hold(upper, v[j], bw)
    for _ in range(8):
        for y in range(a.shape[0]):
            f(a[y, :], w[y, :])
        for x_ in range(a.shape[1]):
            f(a[:, x_], w[:, x_])
    return a


def write_recursive_references(rng):
    # Blocks in the order: for direction in 0, 1, 2: for x in 0.5, 3, 40.
    source = rng.uniform(-50, 200, (13, 17))
    source32 = source.astype(np.float32)
    write_map('filter_source.map', source)
    cases = [(d, x) for d in DIRECTIONS for x in STRENGTHS]
    write_map('smooth64.map', np.vstack([smooth(source, d, x) for d, x in cases]))
    write_map('smooth32.map', np.vstack([smooth(source32, d, x) for d, x in cases]))
    write_map('highpass64.map', np.vstack([high_pass(source, d, x) for d, x in cases]))
    write_map('edges64.map', np.vstack([edge_magnitude(source, d, x) for d, x in cases]))
    write_map('edges32.map', np.vstack([edge_magnitude(source32, d, x) for d, x in cases]))
    write_map('upper32.map', np.vstack([envelope(source32, d, x, True) for d, x in cases]))
    write_map('lower32.map', np.vstack([envelope(source32, d, x, False) for d, x in cases]))
    # Weighted: blocks for x in 0.5, 3, 40.
    weights = rng.uniform(0.01, 1, (13, 17)).astype(np.float32)
    write_map('envelope_weights.map', weights)
    write_map('upper_weighted32.map', np.vstack([weighted_envelope(source32, weights, x, True) for x in STRENGTHS]))
    write_map('lower_weighted32.map', np.vstack([weighted_envelope(source32, weights, x, False) for x in STRENGTHS]))


# ---- bilinear resizing at the sampling positions of our resize ----

RESIZES = ((17, 13, 30, 20), (17, 13, 12, 9), (17, 13, 5, 4), (17, 13, 1, 1), (17, 13, 17, 26), (2, 13, 3, 13),
           (17, 1, 25, 3), (1, 13, 4, 20))


def axis_positions(n, m):
    if m <= 1:
        s0, step = 0.5, 0.0
    elif m < n:
        e = m / n
        if e >= 0.5:
            s0, step = 1 - e, (n - 1 - 2 * (1 - e)) / (m - 1)
        else:
            s0, step = 0.5, (n - 2) / (m - 1)
    else:
        s0, step = 0.0, (n - 1) / (m - 1)
    return np.array([min(s0 + i * step, n - 1) for i in range(m)])


def write_resize_references(rng):
    # One source and one result per line of RESIZES, named resize_<i>_source / _result.
    for i, (w, h, nw, nh) in enumerate(RESIZES):
        source = rng.uniform(0, 100, (h, w))
        ys = axis_positions(h, nh)
        xs = axis_positions(w, nw)
        yy, xx = np.meshgrid(ys, xs, indexing='ij')
        result = scipy.ndimage.map_coordinates(source, [yy, xx], order=1, mode='nearest')
        write_map('resize_%d_source.map' % i, source)
        write_map('resize_%d_result.map' % i, result)


# ---- median ----

def write_median_references(rng):
    source = rng.uniform(0, 1, (13, 17))
    source[6, 8] = 1e6  # an outlier
    write_map('median_source.map', source)
    for w in (2, 3, 4, 5):
        write_map('median_%d.map' % w, scipy.ndimage.median_filter(source, size=w, mode='nearest'))


# ---- least squares ----

def write_least_squares_references(rng):
    a = rng.uniform(-1, 1, (12, 4))
    b = rng.uniform(-1, 1, (12, 1))
    write_map('lsq_a.map', a)
    write_map('lsq_b.map', b)
    write_map('lsq_x.map', np.linalg.lstsq(a, b, rcond=None)[0])
    lam = 0.3
    write_map('lsq_ridge_x.map', np.linalg.solve(a.T @ a + lam * lam * np.eye(4), a.T @ b))


# ---- Wiener doubling: a transcription of the pass table ----

DIAGONAL = ((-1, -1), (1, -1), (-1, 1), (1, 1))
AXES = ((0, -1), (-1, 0), (1, 0), (0, 1))


def wiener_double(src, m):
    h, w = src.shape
    d = np.zeros((2 * h, 2 * w))
    d[0::2, 0::2] = src
    lo, hi = src.min(), src.max()
    thr = (hi - lo) ** 2 / 2000
    lam = (hi - lo) * 1e-7
    if lam == 0:
        return np.full_like(d, lo)

    def get(x, y):
        return d[min(max(y, 0), 2 * h - 1), min(max(x, 0), 2 * w - 1)]

    def known(x, y):
        # Training reads are clamped to the known (even) samples.
        return d[min(max(y, 0), 2 * h - 2), min(max(x, 0), 2 * w - 2)]

    def predict(x, y, k, s, pass_, force):
        dirs = DIAGONAL if pass_ == 2 else AXES
        nb = np.array([get(x + dx, y + dy) for dx, dy in dirs])
        fallback = {2: nb.mean(), 3: (nb[0] + nb[3]) / 2, 4: (nb[1] + nb[2]) / 2}[pass_]
        if force or ((nb - nb.mean()) ** 2).sum() <= thr:
            return fallback
        wr = m - 1 if pass_ == 4 else m
        wc = m - 1 if pass_ == 3 else m
        rows, target = [], []
        for o in range(wr):
            for q in range(wc):
                px, py = 2 * q + 2 * k - m, 2 * o + 2 * s - m
                target.append(known(px, py))
                rows.append([known(px + 2 * dx, py + 2 * dy) for dx, dy in dirs])
        a = np.array(rows)
        t = np.array(target)
        try:
            wts = np.linalg.solve(a.T @ a + lam * lam * np.eye(4), a.T @ t)
        except np.linalg.LinAlgError:
            wts = np.full(4, 0.25)
        wts = np.clip(wts, 0, 1)
        if wts.sum() == 0:
            return fallback
        return float((wts / wts.sum() * nb).sum())

    half = m // 2
    for s in range(1, h):
        for k in range(1, w):
            near = not (half < s < h - half and half < k < w - half)
            d[2 * s - 1, 2 * k - 1] = predict(2 * k - 1, 2 * s - 1, k, s, 2, near)
    for s in range(1, h):
        for k in range(2, w):
            d[2 * s - 1, 2 * k - 2] = predict(2 * k - 2, 2 * s - 1, k, s, 3, False)
    for s in range(2, h):
        for k in range(1, w):
            d[2 * s - 2, 2 * k - 1] = predict(2 * k - 1, 2 * s - 2, k, s, 4, False)
    for e in range(h - 1):
        for col in (0, 2 * w - 2):
            d[2 * e + 1, col] = (d[2 * e, col] + d[2 * e + 2, col]) / 2
    d[:, 2 * w - 1] = d[:, 2 * w - 2]
    for l in range(w - 1):
        for row in (0, 2 * h - 2):
            d[row, 2 * l + 1] = (d[row, 2 * l] + d[row, 2 * l + 2]) / 2
    d[2 * h - 1, :] = d[2 * h - 2, :]
    return d


def write_wiener_references(rng):
    rough = rng.uniform(0, 255, (20, 24))
    y, x = np.mgrid[0:32, 0:32]
    smooth_map = 100 * np.sin(x / 5.0) * np.cos(y / 7.0) + 2 * x + 50 * (x + y > 30)
    for name, src in (('random', rough), ('smooth', smooth_map)):
        write_map('wiener_%s_source.map' % name, src)
        for m in (4, 6):
            write_map('wiener_%s_%d.map' % (name, m), wiener_double(src, m))


def main():
    rng = np.random.default_rng(16)
    write_recursive_references(rng)
    write_resize_references(rng)
    write_median_references(rng)
    write_least_squares_references(rng)
    write_wiener_references(rng)


if __name__ == '__main__':
    main()
