#!/usr/bin/python3
"""References of the command tests in tests/cli: what "pixtrel-cli apply" must give, computed here
from each operation's description with numpy, scipy and Pillow, never with the program's code.

Where a library formulation exists it is used instead of a loop like the program's: correlations
with scipy.signal.correlate2d over mirrored indices, the one-pole recursions of smoothing,
high-pass and edge magnitude with scipy.signal.lfilter, bilinear sampling with
scipy.ndimage.map_coordinates, resampling filters as weight matrices, medians by sorting. Where the
operation's arithmetic is itself its definition (a fixed chain of integer steps and roundings that
no library reproduces: IGS quantisation and the search over level counts, the pattern raster's
generator, the pyramid filter's weights, the focus blur's kernels and blur map, the adaptive
recursive smoothing with a weight per sample, the lookup-table generators and the automatic
colour correction's gamma search), the function says so and follows the description directly.

Inputs written here: colour.png (30 x 20 RGB), grey.png (30 x 20 grey), two_colours.png (16 x 10,
two flat colours), sobel.fir (the Sobel preset as a filter file, in the binary layout of filter
files), third.col (a colour-map file, entry i = i div 3). Other inputs are fixtures of
other folders (rose.png of ../../colour, the resize, geometry, enhancement, morphology and local
contrast inputs). One PNG per reference, named in the write_* functions below.

Run: /usr/bin/python3 tests/data/cli/commands/make_references.py (numpy, scipy, Pillow)
"""
import importlib.util
import math
import os
import struct

import numpy as np
from PIL import Image
from scipy import ndimage, signal

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, '..', '..'))


def sibling_script(folder, name):
    spec = importlib.util.spec_from_file_location(folder, os.path.join(DATA, folder, name))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


colour_models = sibling_script('colour', 'make_references.py')  # HSI and Lab on byte triples
map_filters = sibling_script('mapfilters', 'make_references.py')  # the bilinear sample positions

YCBCR = np.array([[0.299, 0.587, 0.114, 0], [-0.16875, -0.33126, 0.5, 127.5], [0.5, -0.41869, -0.08131, 127.5],
                  [0, 0, 0, 1]])
YIQ = np.array([[0.299, 0.587, 0.114, 0], [0.596, -0.275, -0.321, 127.5], [0.212, -0.523, 0.311, 127.5],
                [0, 0, 0, 1]])
CMY = np.array([[-1, 0, 0, 255], [0, -1, 0, 255], [0, 0, -1, 255], [0, 0, 0, 1]], dtype=np.float64)


# ---------------------------------------------------------------------------------------------
# Files and small helpers


def load(path):
    image = Image.open(os.path.join(DATA, path))
    if image.mode not in ('L', 'RGB'):
        image = image.convert('RGB')
    return np.asarray(image)


def save(name, array):
    array = np.asarray(array)
    assert array.dtype == np.uint8, name
    Image.fromarray(array, 'L' if array.ndim == 2 else 'RGB').save(os.path.join(HERE, name))


def to_bytes(values):
    """Rounded to the nearest integer, halves to even, and clamped to 0 ... 255."""
    return np.clip(np.rint(values), 0, 255).astype(np.uint8)


def per_plane(image, plane_function):
    if image.ndim == 2:
        return plane_function(image)
    return np.stack([plane_function(image[..., k]) for k in range(3)], axis=-1)


def trunc_div(a, b):
    """Integer division truncating toward zero (Python's // floors)."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def matrix_planes(rgb, matrix):
    """Byte planes of a colour matrix applied to (red, green, blue), rounded and clamped."""
    rgb = rgb.astype(np.float64)
    return [to_bytes(sum(matrix[k][j] * rgb[..., j] for j in range(3)) + matrix[k][3]) for k in range(3)]


def merge_matrix(planes, matrix):
    stacked = np.stack([p.astype(np.float64) for p in planes], axis=-1)
    return np.stack(matrix_planes(stacked, matrix), axis=-1)


def apply_lut(image, lut, channels=(0, 1, 2)):
    """The table on the given RGB channels (all of a grey image)."""
    lut = np.asarray(lut, dtype=np.uint8)
    if image.ndim == 2:
        return lut[image]
    out = image.copy()
    for k in channels:
        out[..., k] = lut[image[..., k]]
    return out


# ---------------------------------------------------------------------------------------------
# Inputs


def make_inputs():
    rng = np.random.default_rng(20270301)
    yy, xx = np.mgrid[0:20, 0:30].astype(np.float64)
    red = 40 + 6 * xx + rng.integers(-12, 13, xx.shape)
    green = 200 - 7 * yy + 45 * (xx > 15) + rng.integers(-12, 13, xx.shape)
    blue = 110 + 70 * np.sin(xx / 4) * np.cos(yy / 5) + rng.integers(-12, 13, xx.shape)
    colour = np.clip(np.stack([red, green, blue], axis=-1), 0, 255).astype(np.uint8)
    grey = np.clip(50 + 5 * xx + 3 * yy + 50 * ((xx - 14) ** 2 + (yy - 9) ** 2 < 30) + rng.integers(-15, 16, xx.shape),
                   0, 255).astype(np.uint8)
    save('colour.png', colour)
    save('grey.png', grey)
    return colour, grey


# ---------------------------------------------------------------------------------------------
# Spatial filters: correlation with the filter engine's border rule


def mirrored(index, n):
    """A coordinate outside 0 ... n - 1: -c for c < 0, 2n - c - 1 for c >= n (0 if still negative)."""
    index = np.where(index < 0, -index, index)
    index = np.where(index >= n, 2 * n - index - 1, index)
    return np.maximum(index, 0)


def correlate(plane, kernel, origin_x, origin_y):
    """Sum of kernel[ky, kx] * P(x + kx - origin_x, y + ky - origin_y), not flipped, with mirrored
    coordinates outside the image."""
    kh, kw = kernel.shape
    h, w = plane.shape
    rows = mirrored(np.arange(-origin_y, h + kh - 1 - origin_y), h)
    cols = mirrored(np.arange(-origin_x, w + kw - 1 - origin_x), w)
    padded = plane.astype(np.int64)[np.ix_(rows, cols)]
    return signal.correlate2d(padded, kernel.astype(np.int64), mode='valid')


def expression_kernel(rows, cols, function):
    """A kernel built from a formula of the distance d to the centre, normalised by |sum| and
    stored in 16.16 fixed point."""
    r = np.arange(rows) - rows // 2
    c = np.arange(cols) - cols // 2
    values = function(np.sqrt(r[:, None] ** 2 + c[None, :] ** 2).astype(np.float64))
    total = values.sum()
    if total != 0:
        values = values / abs(total)
    return np.rint(values * 65536).astype(np.int64)


def blur_kernel(rows, cols, function):
    """The blurs' kernels: their rounded coefficients sum to exactly 65 536, the centre taking up
    the rounding drift, so that a blur keeps the brightness of a flat area."""
    kernel = expression_kernel(rows, cols, function)
    kernel[rows // 2, cols // 2] += 65536 - kernel.sum()
    return kernel


def kernel_filter(image, kernel):
    rows, cols = kernel.shape
    return per_plane(image, lambda p: to_bytes(correlate(p, kernel, cols // 2, rows // 2) / 65536))


def gauss_blur(image, size, direction):
    taps = math.ceil(2.5 * size) | 1
    width = float('%.1f' % size)
    gauss = lambda d: np.exp(-(d / width) ** 2)
    if direction == 1:
        return kernel_filter(image, blur_kernel(1, taps, gauss))
    if direction == 2:
        return kernel_filter(image, blur_kernel(taps, 1, gauss))
    return kernel_filter(kernel_filter(image, blur_kernel(1, taps, gauss)), blur_kernel(taps, 1, gauss))


def circular_blur(image, size):
    taps = math.ceil(size) | 1
    radius = float('%.1f' % (size / 2))
    return kernel_filter(image, blur_kernel(taps, taps, lambda d: np.clip(radius - d, 0, 1)))


SOBEL = np.array([[-1, -2, -1], [0, 0, 0], [1, 2, 1]])


def write_sobel_file():
    """The Sobel preset as a .fir file: 49 coefficients (index 7 (dx + 3) + (dy + 3)), divisor as an
    integer, offset, divisor as a double; little-endian."""
    coefficients = [0] * 49
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            coefficients[7 * (dx + 3) + (dy + 3)] = int(SOBEL[dy + 1, dx + 1])
    with open(os.path.join(HERE, 'sobel.fir'), 'wb') as f:
        f.write(struct.pack('<49iiid', *coefficients, 1, 127, 1.0))


def sobel_green(image):
    out = image.copy()
    out[..., 1] = to_bytes(127 + correlate(image[..., 1], SOBEL, 1, 1))
    return out


# ---------------------------------------------------------------------------------------------
# One-pole recursive filters through scipy.signal.lfilter


def one_pole(lines, beta, c, start, reverse=False):
    """s := c (beta s + v) along axis 1, the state starting at start (one value per line)."""
    if reverse:
        return one_pole(lines[:, ::-1], beta, c, start)[:, ::-1]
    out, _ = signal.lfilter([c], [1, -c * beta], lines, axis=1, zi=(c * beta * start)[:, None])
    return out


def smooth_lines(lines, beta):
    c = 1 / (beta + 1)
    forward = one_pole(lines, beta, c, lines[:, 0])
    return one_pole(forward, beta, c, forward[:, -1], reverse=True)


def smooth_map(values, direction, x):
    beta = x / 4 if direction == 0 else x / 2
    if direction in (0, 1):
        values = smooth_lines(values, beta)
    if direction in (0, 2):
        values = smooth_lines(values.T, beta).T
    return values


def high_pass_lines(lines, x):
    beta = x / 4
    c = 1 / (beta + 1)
    out = lines - one_pole(lines, beta, c, lines[:, 0])
    return out - one_pole(out, beta, c, out[:, -1], reverse=True)


def edge_lines(lines, x):
    c = 1 / (x + 1)
    backward = one_pole(lines, x, c, lines[:, -1], reverse=True)
    return np.abs(one_pole(lines, x, c, lines[:, 0]) - backward)


def both_axes(values, line_filter, x):
    """(row result, column result) of a line filter."""
    return line_filter(values, x), line_filter(values.T, x).T


def iir_smooth(image, size, direction):
    return per_plane(image, lambda p: to_bytes(smooth_map(p.astype(np.float64), direction, size)))


def highpass_absolute(image, size):
    top = size * 255 / (size + 1)

    def plane(p):
        rows, cols = both_axes(p.astype(np.float64), edge_lines, size)
        return to_bytes(np.clip((rows + cols) / top * 255, 0, 255))
    return per_plane(image, plane)


def sharpen(image, strength, edge):
    """Per plane: clamp(round(k H + P)), H the summed high-pass with X = edge / 2."""
    e = edge / 2
    k = strength * (e + 1) / e ** 2

    def plane(p):
        values = p.astype(np.float64)
        rows, cols = both_axes(values, high_pass_lines, e)
        return to_bytes(k * (rows + cols) + values)
    return per_plane(image, plane)


def adaptive_recursive_smooth(values, horizontal_edges, vertical_edges, x):
    """s := (s e + v) / (e + 1) with e = x / 4 (1 - edge) at each sample: the weight changes from
    sample to sample, so no constant-coefficient filter stands in; written from the description."""
    a = x / 4

    def lines(v, edges):
        v = v.copy()
        e = a * (1 - edges)
        for line, weights in zip(v, e):
            s = line[0]
            for i in range(len(line)):
                s = (s * weights[i] + line[i]) / (weights[i] + 1)
                line[i] = s
            for i in range(len(line) - 1, -1, -1):
                s = (s * weights[i] + line[i]) / (weights[i] + 1)
                line[i] = s
        return v
    return lines(lines(values, horizontal_edges).T, vertical_edges.T).T


def adaptive_smooth_sharpen(image, smooth, sharpen_strength, edge):
    maps = [image.astype(np.float64)] if image.ndim == 2 else [
        sum(YCBCR[k][j] * image[..., j].astype(np.float64) for j in range(3)) + YCBCR[k][3] for k in range(3)]
    ex, ey = both_axes(maps[0], edge_lines, edge)
    ex, ey = (np.minimum(m * (0.01 / edge * (edge + 1)), 1) for m in (ex, ey))
    e = edge / 2
    hx, hy = both_axes(maps[0], high_pass_lines, e)
    hx, hy = hx * ex, hy * ey
    smoothed = [adaptive_recursive_smooth(m, ex, ey, smooth) for m in maps]
    result = smoothed[0] + sharpen_strength * (e + 1) / e ** 2 * (hx + hy)
    if image.ndim == 2:
        return to_bytes(result)
    inverse = np.linalg.inv(YCBCR)
    planes = [result, smoothed[1], smoothed[2]]
    return np.stack([to_bytes(sum(inverse[k][j] * planes[j] for j in range(3)) + inverse[k][3]) for k in range(3)],
                    axis=-1)


# ---------------------------------------------------------------------------------------------
# Adaptive noise reduction, pyramid kernel


def double_size(plane):
    """Doubling at gamma 1: source sample x at column 2x + 1, the columns between the plain means,
    row 0 a copy of row 1 and the last row a copy of the one above; every output is the rounded-up
    mean of the (up to four) source samples it lies between."""
    h, w = plane.shape

    def pairs(n):
        first = np.empty(2 * n, int)
        second = np.empty(2 * n, int)
        first[0], second[0] = 0, 0
        for x in range(n):
            first[2 * x + 1], second[2 * x + 1] = x, x
            if x + 1 < n:
                first[2 * x + 2], second[2 * x + 2] = x, x + 1
        first[2 * n - 1], second[2 * n - 1] = n - 1, n - 1
        return first, second
    r0, r1 = pairs(h)
    r0[2 * h - 1], r1[2 * h - 1] = r0[2 * h - 2], r1[2 * h - 2]
    r0[0], r1[0] = r0[1], r1[1]
    c0, c1 = pairs(w)
    p = plane.astype(np.int64)
    total = p[np.ix_(r0, c0)] + p[np.ix_(r0, c1)] + p[np.ix_(r1, c0)] + p[np.ix_(r1, c1)]
    return ((total + 2) >> 2).astype(np.uint8)


def halve(plane):
    h, w = plane.shape
    p = plane[:h // 2 * 2, :w // 2 * 2].astype(np.int64)
    return ((p[0::2, 0::2] + p[0::2, 1::2] + p[1::2, 0::2] + p[1::2, 1::2] + 2) >> 2).astype(np.uint8)


def pyramid_filter(plane, window, strength):
    """The gradient-shaped pyramid kernel: its weights and roundings are the definition."""
    r = window // 2
    q = 1 / (r * (r + 1) * (2 * r + 1) // 2)
    offsets = np.arange(-r, r + 1)
    p = plane.astype(np.int64)
    out = plane.copy()
    h, w = plane.shape
    for y in range(r, h - r):
        for x in range(r, w - r):
            patch = p[y - r:y + r + 1, x - r:x + r + 1]
            gx = np.rint(abs((patch * offsets[None, :]).sum()) * q)
            gy = np.rint(abs((patch * offsets[:, None]).sum()) * q)
            weights = strength - gx * np.abs(offsets)[None, :] - gy * np.abs(offsets)[:, None]
            weights = np.where(weights > 0, weights, 0)
            if weights.sum() > 0:
                out[y, x] = np.rint((weights * patch).sum() / weights.sum())
    return out


def sharpen_after_doubling(plane, strength):
    centre = max(130 - strength, 40)
    kernel = np.array([[-2, -3, -2], [-3, centre, -3], [-2, -3, -2]])
    out = plane.copy()
    out[1:-1, 1:-1] = to_bytes(correlate(plane, kernel, 1, 1) / (centre - 20))[1:-1, 1:-1]
    return out


def adaptive_noise_reduction_pyramid(image, window, strength, chroma, doubled):
    window |= 1

    def luminance(plane):
        if doubled:
            big = pyramid_filter(double_size(plane), window, strength)
            return sharpen_after_doubling(big[1::2, 1::2], strength)
        return pyramid_filter(plane, window, strength)
    if image.ndim == 2:
        return luminance(image)
    planes = matrix_planes(image, YCBCR)
    planes[0] = luminance(planes[0])
    if chroma > 0:
        planes[1:] = [double_size(pyramid_filter(halve(p), window, chroma)) for p in planes[1:]]
    return merge_matrix(planes, np.linalg.inv(YCBCR))


# ---------------------------------------------------------------------------------------------
# Enhancement


def median_clipped(image, size):
    """Rank n div 2 of the window's sorted values, the window clipped to the image."""
    def plane(p):
        h, w = p.shape
        low, high = size // 2, size - size // 2 - 1
        out = np.empty_like(p)
        for y in range(h):
            for x in range(w):
                window = np.sort(p[max(0, y - low):y + high + 1, max(0, x - low):x + high + 1], axis=None)
                out[y, x] = window[len(window) // 2]
        return out
    return per_plane(image, plane)


def jpeg_block_filter(image):
    def plane(p):
        p = p.astype(np.int64)
        out = p.copy()
        for x in range(8, p.shape[1], 8):
            near = np.abs(p[:, x - 1] - p[:, x]) <= 16
            out[near, x] = ((p[:, x - 1] + p[:, x]) >> 1)[near]
        for y in range(8, p.shape[0], 8):
            near = np.abs(p[y - 1, :] - p[y, :]) <= 16
            out[y, near] = ((p[y - 1, :] + p[y, :]) >> 1)[near]
        return out.astype(np.uint8)
    return per_plane(image, plane)


def plain_grey(image):
    if image.ndim == 2:
        return image
    rgb = image.astype(np.float64)
    return to_bytes((2 * rgb[..., 0] + 3 * rgb[..., 1] + rgb[..., 2]) / 6)


def stretch_contrast(plane):
    low, high = int(plane.min()), int(plane.max())
    if low >= high:
        return plane
    return ((plane.astype(np.int64) - low) * 255 // (high - low)).astype(np.uint8)


def neighbour_differences(plane, combine):
    p = plane.astype(np.int64)
    centre = p[1:-1, 1:-1]
    out = np.zeros_like(plane)
    out[1:-1, 1:-1] = combine([centre - p[1:-1, :-2], centre - p[1:-1, 2:], centre - p[:-2, 1:-1], centre - p[2:, 1:-1]])
    return stretch_contrast(out)


def difference(image):
    return neighbour_differences(plain_grey(image), lambda d: np.rint(sum(np.abs(v) for v in d) / 4))


def square_difference(image):
    return neighbour_differences(plain_grey(image), lambda d: np.rint(sum(v * v for v in d) / 1020))


def focus_blur(image, size, focus_percent, depth_percent):
    """Depth-dependent blur: the half-kernels per blur amount, the blur map and the two weighted
    passes are the definition."""
    h = image.shape[0]
    focus, depth = round(focus_percent * h / 100), round(depth_percent * h / 100)
    kernels = [[]]
    for amount in range(1, 256):
        t = amount / 255
        kernels.append([round(256 * math.exp(-(i / (t * t * size / 2)) ** 2)) for i in range(round(t * size))])
    blur = np.full(image.shape[:2], 255, np.int64)
    if depth > 0:
        for y in range(h):
            blur[y] = min(255, round(abs(y - focus) / depth * 255))

    def one_pass(source, amounts):
        out = source.copy()
        for y in range(source.shape[0]):
            for x in range(source.shape[1]):
                k = kernels[amounts[y, x]]
                n = len(k)
                lo, hi = max(0, x - n + 1), min(source.shape[1] - 1, x + n - 1)
                weights = np.array([k[abs(j - x)] * amounts[y, j] for j in range(lo, hi + 1)], dtype=np.int64)
                if weights.sum() > 0:
                    out[y, x] = np.rint((weights * source[y, lo:hi + 1]).sum() / weights.sum())
        return out

    def plane(p):
        across = one_pass(p.astype(np.int64), blur)
        return one_pass(across.T, blur.T).T.astype(np.uint8)
    return per_plane(image, plane)


def red_eye_removal(image, left, top, right, bottom, threshold):
    out = image.copy()
    f = (bottom - top) / 2
    for row in range(top, bottom + 1):
        l = row - (top + bottom) / 2
        o = math.floor((1 - math.sqrt(max(f * f - l * l, 0)) / f) * (right - left) / 2)
        for x in range(left + o, right - o + 1):
            r, g, b = (int(v) for v in image[row, x])
            if r > threshold * g / 16 and r > threshold * b / 16:
                out[row, x, 0] = (g + b) >> 1
    return out


# ---------------------------------------------------------------------------------------------
# Manipulation


def threshold(image, level):
    return np.where(image > level, 255, 0).astype(np.uint8)


def deinterlace(image, first_row, level):
    out = image.copy()
    h = image.shape[0]
    for y in range(first_row, h, 2):
        if y == 0:
            out[0] = image[1]
        elif y == h - 1:
            out[y] = image[y - 1]
        else:
            mean = (image[y - 1].astype(np.int64) + image[y + 1] + 1) >> 1
            out[y] = mean if level == 0 else np.where(np.abs(mean - image[y]) >= level, mean, image[y])
    return out


def saturate(image, factor):
    rgb = image.astype(np.float64)
    grey = (2 * rgb[..., 0] + 3 * rgb[..., 1] + rgb[..., 2]) / 6
    return to_bytes(grey[..., None] + factor * (rgb - grey[..., None]))


# ---------------------------------------------------------------------------------------------
# Geometry and resizing


class Gamma:
    """The gamma tables: ToLinear in single precision, FromLinear over 65 281 steps."""

    def __init__(self, g):
        self.to_linear = np.array([0] + [np.float32(255 * (i / 255) ** g) for i in range(1, 256)], np.float32)
        steps = np.arange(65281) / 65280
        self.from_linear = to_bytes(255 * steps ** (1 / g))
        self.from_linear[0] = 0

    def encode(self, linear):
        index = np.rint(np.clip(linear, 0, 255) * 256).astype(np.int64)
        return np.where(linear >= 255, 255, np.where(linear <= 0, 0, self.from_linear[np.minimum(index, 65280)]))


def rotated_size(w, h, angle):
    xs, ys = [], []
    for x, y in ((0, 0), (w, 0), (0, h), (w, h)):
        dx, dy = x - w / 2, y - h / 2
        xs.append(abs(round(2 * (math.cos(angle) * dx - math.sin(angle) * dy))))
        ys.append(abs(round(2 * (math.sin(angle) * dx + math.cos(angle) * dy))))
    return max(xs), max(ys)


def rotate_gamma(image, angle, background, gamma):
    """Rotation by any angle with gamma-correct bilinear sampling, through map_coordinates on the
    linear-light planes; destinations whose source lies outside keep the background."""
    h, w = image.shape[:2]
    new_w, new_h = rotated_size(w, h, angle)
    y, x = np.mgrid[0:new_h, 0:new_w].astype(np.float64)
    dx, dy = x - new_w // 2, y - new_h // 2
    sx = w // 2 + math.cos(angle) * dx - math.sin(angle) * dy
    sy = h // 2 + math.sin(angle) * dx + math.cos(angle) * dy
    inside = (sx > -1) & (sx < w) & (sy > -1) & (sy < h)
    tables = Gamma(gamma)
    out = np.empty((new_h, new_w, 3), np.uint8)
    for k in range(3):
        linear = tables.to_linear[image[..., k]].astype(np.float64)
        sampled = ndimage.map_coordinates(linear, [np.clip(sy, 0, h - 1), np.clip(sx, 0, w - 1)], order=1,
                                          mode='nearest')
        out[..., k] = np.where(inside, tables.encode(sampled), background[k])
    return out


def rotate_fixed_point(image, angle, background):
    """Rotation at gamma 1: bilinear weights in 1/256 steps and the weighted sum shifted right by
    16 bits. This fixed-point chain is the definition of the gamma-1 rotation."""
    h, w = image.shape[:2]
    new_w, new_h = rotated_size(w, h, angle)
    out = np.empty((new_h, new_w, 3), np.uint8)
    out[...] = background
    p = image.astype(np.int64)
    for y in range(new_h):
        for x in range(new_w):
            dx, dy = x - new_w // 2, y - new_h // 2
            sx = w // 2 + math.cos(angle) * dx - math.sin(angle) * dy
            sy = h // 2 + math.sin(angle) * dx + math.cos(angle) * dy
            ix, iy = math.trunc(sx), math.trunc(sy)
            if not (0 <= ix <= w - 1 and 0 <= iy <= h - 1):
                continue
            u = 256 if ix == w - 1 else max(math.trunc((sx - ix) * 256 + 0.5), 0)
            v = 256 if iy == h - 1 else max(math.trunc((sy - iy) * 256 + 0.5), 0)
            ix, iy = min(ix, w - 2), min(iy, h - 2)
            top = (256 - u) * p[iy, ix] + u * p[iy, ix + 1]
            bottom = (256 - u) * p[iy + 1, ix] + u * p[iy + 1, ix + 1]
            out[y, x] = ((256 - v) * top + v * bottom) >> 16
    return out


def normalised_angle(angle):
    angle = math.fmod(angle, 2 * math.pi)
    return angle + 2 * math.pi if angle < 0 else angle


def bilinear_gamma(image, new_w, new_h, gamma):
    h, w = image.shape[:2]
    tables = Gamma(gamma)
    rows, cols = np.meshgrid(map_filters.axis_positions(h, new_h), map_filters.axis_positions(w, new_w), indexing='ij')
    return per_plane(image, lambda p: tables.encode(ndimage.map_coordinates(
        tables.to_linear[p].astype(np.float64), [rows, cols], order=1, mode='nearest')).astype(np.uint8))


def pixel_resize(image, new_w, new_h):
    h, w = image.shape[:2]
    return image[np.ix_(np.arange(new_h) * h // new_h, np.arange(new_w) * w // new_w)]


def lanczos3(x):
    x = np.asarray(x, np.float64)
    px = np.pi * x
    with np.errstate(all='ignore'):
        values = 3 * np.sin(px) * np.sin(px / 3) / (px * px)
    return np.where(np.abs(x) < 1e-8, 1.0, np.where(np.abs(x) >= 3, 0.0, values))


def filter_matrix(n, m, kernel, support):
    """Resampling of a line of n samples to m as an m x n matrix: corner-aligned positions, the
    kernel widened by the reduction factor, taps beyond the ends reading the end samples, each
    row normalised to sum 1."""
    step = (n - 1) / max(m - 1, 1)
    scale = (m - 1) / max(n - 1, 1)
    weights = np.zeros((m, n))
    for i in range(m):
        g = step * i
        reach = support * step if m < n else support
        for j in range(math.floor(g - reach), math.ceil(g + reach) + 1):
            weight = scale * kernel(scale * (j - g)) if m < n else kernel(j - g)
            weights[i, min(max(j, 0), n - 1)] += weight
        total = weights[i].sum()
        weights[i] = weights[i] / total if total > 0 else 0
    return weights


def lanczos3_resize(image, new_w, new_h, gamma):
    h, w = image.shape[:2]
    tables = Gamma(gamma)
    across, down = filter_matrix(w, new_w, lanczos3, 3), filter_matrix(h, new_h, lanczos3, 3)
    return per_plane(image, lambda p: tables.encode(
        down @ np.clip(tables.to_linear[p].astype(np.float64) @ across.T, 0, 255)).astype(np.uint8))


# ---------------------------------------------------------------------------------------------
# Morphology


CROSS = np.array([[0, 1, 0], [1, 1, 1], [0, 1, 0]], bool)


def skeleton(plane):
    """Lantuejoul's skeleton with the cross: the union of the differences between each erosion and
    its opening, until nothing is left above the smallest value."""
    smallest = plane.min()
    erode = lambda p: ndimage.minimum_filter(p, footprint=CROSS, mode='constant', cval=255)
    dilate = lambda p: ndimage.maximum_filter(p, footprint=CROSS, mode='constant', cval=0)
    x, result = plane.copy(), np.zeros_like(plane)
    while True:
        eroded = erode(x)
        result = np.maximum(result, np.clip(x.astype(np.int64) - dilate(eroded), 0, 255).astype(np.uint8))
        x = eroded
        if x.max() <= smallest:
            return result


def model_grey(image):
    """The image model's grey level: (2 red + 3 green + blue + 3) div 6."""
    rgb = image.astype(np.int64)
    return ((2 * rgb[..., 0] + 3 * rgb[..., 1] + rgb[..., 2] + 3) // 6).astype(np.uint8)


# ---------------------------------------------------------------------------------------------
# Colour reduction


def gamma_grey(image, gamma):
    tables = Gamma(gamma)
    linear = [tables.to_linear[image[..., k]].astype(np.float64) for k in range(3)]
    weighted = linear[2] * 29.312 + linear[1] * 150.1696 + linear[0] * 76.5184
    return tables.from_linear[np.rint(weighted).astype(np.int64)]


def igs_quantize_plane(values, levels):
    """IGS quantisation with the carried fraction: this chain of steps is the definition."""
    q = 256 / levels
    k = math.trunc(255 * levels / 256)
    h = 255 / k
    s = q / h
    t = 0.0
    out = np.empty(values.size, np.uint8)
    for i, v in enumerate(values.ravel()):
        u = s * int(v)
        if u / q <= levels - 1:
            carried = t / q
            u = u + q * (carried - math.trunc(carried))
        out[i] = round(h * math.trunc(u / q))
        t = u
    return out.reshape(values.shape)


def igs_quantize(image, levels_rgb):
    return np.stack([igs_quantize_plane(image[..., k], levels_rgb[k]) for k in range(3)], axis=-1)


def igs_split_levels(total):
    b = total // 3
    blue, green, red = {0: (b, b, b), 1: (b, b + 1, b), 2: (b, b + 1, b + 1)}[total % 3]
    return red, green, blue


def count_colours(image):
    return len(np.unique(image.reshape(-1, 3), axis=0))


def reduce_colours(image, maximum):
    """The bisection over total level counts; its bounds and stopping rules are the definition."""
    low, high, total = 6, 768, 256
    while True:
        result = igs_quantize(image, igs_split_levels(total))
        n = count_colours(result)
        if n <= maximum:
            if n == maximum or total >= 768 or high == total + 1:
                return result
            low, total = total, (high + total) // 2
        else:
            if total < 7:
                return result
            high, total = total, (total + low) // 2


def pattern_raster(image, block=4):
    """Cells drawn with the program's linear congruential generator, restarted for every block."""
    def cells(count):
        seed, chosen = 0, []
        while len(chosen) < count:
            seed = (seed * 134775813 + 1) % (1 << 32)
            cell = (seed * 16) >> 32
            if cell not in chosen:
                chosen.append(cell)
        return chosen

    def plane(p):
        out = np.zeros_like(p)
        h, w = p.shape
        for top in range(0, h, block):
            for left in range(0, w, block):
                part = p[top:top + block, left:left + block]
                pattern = np.zeros(16, np.uint8)
                pattern[cells(round(int(part.sum()) / (16 * part.size)))] = 255
                out[top:top + block, left:left + block] = pattern[:part.size].reshape(part.shape)
        return out
    return per_plane(image, plane)


def checker(image):
    out = image.copy()
    y, x = np.mgrid[0:image.shape[0], 0:image.shape[1]]
    out[(x + y) % 2 == 1] = (255, 0, 255)
    return out


def offset_map(offset):
    return np.clip(np.arange(256) + offset, 0, 255)


def gamma_map(g):
    """Entry i = round(255 (i / 255)^(1 / g)), entry 0 = 0."""
    lut = to_bytes(255 * (np.arange(256) / 255) ** (1 / g))
    lut[0] = 0
    return lut


def rect_mean(image, left, top, width, height):
    part = image[top:top + height, left:left + width].reshape(-1, 3).astype(np.float64)
    return np.rint(part.mean(axis=0)).astype(np.int64)


def colour_matching(image, source, target, model, gamma_mapping, maintain_light):
    source, target = np.array(source, np.int64), np.array(target, np.int64)
    if maintain_light:
        lift = trunc_div(int(2 * target[0] + 3 * target[1] + target[2]) - int(2 * source[0] + 3 * source[1] + source[2])
                         + 3, 6)
        target = np.clip(target - lift, 0, 255)
    if model == 0:
        def table(s, t):
            if not gamma_mapping:
                return offset_map(t - s)
            try:
                g = math.log(s / 255) / math.log(t / 255)
            except (ValueError, ZeroDivisionError):
                return np.arange(256)
            return gamma_map(g)
        return np.stack([np.asarray(table(source[k], target[k]), np.uint8)[image[..., k]] for k in range(3)], axis=-1)
    if model == 1:
        s, t = (np.array([p.item() for p in matrix_planes(c.reshape(1, 1, 3), YCBCR)]) for c in (source, target))
        planes = matrix_planes(image, YCBCR)
        planes[1:] = [offset_map(t[k] - s[k]).astype(np.uint8)[planes[k]] for k in (1, 2)]
        return merge_matrix(planes, np.linalg.inv(YCBCR))
    s, t = (colour_models.rgb_to_hsi(c.reshape(1, 3).astype(np.float64))[0].astype(np.int64) for c in (source, target))
    hsi = colour_models.rgb_to_hsi(image.reshape(-1, 3).astype(np.float64)).astype(np.int64)
    hue = (np.arange(256) + t[0] - s[0]) % 256
    saturation = offset_map(t[1] - s[1])
    if gamma_mapping:
        try:
            intensity = gamma_map(math.log(s[2] / 255) / math.log(t[2] / 255))
        except (ValueError, ZeroDivisionError):
            intensity = np.arange(256)
    else:
        intensity = offset_map(t[2] - s[2])
    mapped = np.stack([hue[hsi[:, 0]], saturation[hsi[:, 1]], intensity[hsi[:, 2]]], axis=1).astype(np.float64)
    return colour_models.hsi_to_rgb(mapped).reshape(image.shape)


# ---------------------------------------------------------------------------------------------
# Tone: lookup tables and the automatic colour correction (the generators are the definition)


def levels_map(black, white):
    lut = np.arange(256)
    out = lut.copy()
    if black > 0:
        out[lut < black] = 0
    if white <= 254:
        out[lut >= white] = 255
    if white > black:
        i = np.arange(max(black, 0), min(white, 255) + 1)
        out[i] = np.rint((i - black) * 255 / (white - black))
    return np.clip(out, 0, 255)


def knee_map(x, y):
    i = np.arange(256)
    lut = np.clip(np.rint(y * i / x), 0, 255)
    if x < 255:
        upper = np.arange(x + 1, 256)
        lut[upper] = np.clip(np.rint(y + (255 - y) * (upper - x) / (255 - x)), 0, 255)
    return lut.astype(np.uint8)


def clip_levels(histogram, count):
    running = np.cumsum(histogram)
    black = int(np.argmax(running > count))
    from_top = np.cumsum(histogram[::-1])
    white = 255 - int(np.argmax(from_top > count))
    return black, white


def equalize_map(histogram, levels):
    total = histogram.sum()
    if total == 0:
        return np.arange(256)
    d = round(histogram[0] / total * 255)
    if d == 255:
        d = 127
    lut = np.zeros(256, np.int64)
    running = np.cumsum(histogram)
    for i in range(254):
        c = running[i + 1]
        v = math.trunc(levels * ((c * 255 / total - d) / (255 - d) * 255) / 256)
        lut[i + 1] = min(trunc_div(v * 256, levels - 1), 255)
    lut[255] = 255
    return lut


def best_gamma(histogram, high=2.5, low=0.6):
    equalized = equalize_map(histogram, 256)
    best, best_error = None, None
    for k in range(512):
        g = low + k * (high - low) / 511
        error = ((equalized - gamma_map(g).astype(np.int64)) ** 2).sum()
        if best_error is None or error < best_error:
            best, best_error = g, error
    return best


def histogram_of(values):
    return np.bincount(values.ravel(), minlength=256).astype(np.int64)


def remap(histogram, lut):
    out = np.zeros(256, np.int64)
    np.add.at(out, np.asarray(lut, np.int64), histogram)
    return out


def levels_and_gamma(plane, rect_plane):
    histogram = histogram_of(rect_plane)
    black, white = clip_levels(histogram, histogram.sum() / 10000)
    levels = levels_map(black, white)
    g = best_gamma(remap(histogram, levels))
    return gamma_map(g)[levels][plane]


def gamma_and_saturation(image, gammas, factor):
    v = 255 * (image.astype(np.float64) / 255) ** (1 / np.array(gammas))
    grey = (2 * v[..., 0] + 3 * v[..., 1] + v[..., 2]) / 6
    return to_bytes(grey[..., None] + factor * (v - grey[..., None]))


def auto_colour_correction(image, mode, rect=None):
    """rect = (left, top, right, bottom), inclusive."""
    left, top, right, bottom = rect or (0, 0, image.shape[1] - 1, image.shape[0] - 1)
    inside = lambda a: a[top:bottom + 1, left:right + 1]
    if mode == 2:
        planes = matrix_planes(image, YCBCR)
        planes[0] = levels_and_gamma(planes[0], inside(planes[0]))
        return merge_matrix(planes, np.linalg.inv(YCBCR))
    if mode == 1:
        levelled = image.copy()
        gammas = []
        for k in range(3):
            histogram = histogram_of(inside(image[..., k]))
            lut = levels_map(*clip_levels(histogram, histogram.sum() / 10000))
            levelled[..., k] = lut[image[..., k]]
            gammas.append(best_gamma(remap(histogram, lut)))
        e = sum(gammas) / 3
        return gamma_and_saturation(levelled, gammas, e ** (1 / e) if e >= 1 else 1)
    histogram = histogram_of(inside(image))
    black, white = clip_levels(histogram, histogram.sum() / 10000)
    levelled = image
    if (black, white) != (0, 255):
        lut = levels_map(black, white)
        levelled = lut[image].astype(np.uint8)
        histogram = remap(histogram, lut)
    g = best_gamma(histogram)
    return gamma_and_saturation(levelled, [g] * 3, g ** (0.5 / g) if g >= 1 else 1)


def colour_balance_exposure(image, model, black, white, gamma):
    """The table on the channels the model leaves on (RGB and CMY all three, the luminance models
    the first, HSI the intensity) of the model's planes, then merged back."""
    lut = gamma_map(max(gamma, 0.00001))[levels_map(black, white)].astype(np.uint8)
    enabled = {0: (0, 1, 2), 1: (0, 1, 2), 2: (0,), 3: (0,), 4: (0,), 5: (2,)}[model]
    if model == 0:
        return apply_lut(image, lut, enabled)
    if model in (1, 2, 3):
        matrix = {1: CMY, 2: YCBCR, 3: YIQ}[model]
        planes = np.stack(matrix_planes(image, matrix), axis=-1)
        return merge_matrix(np.moveaxis(apply_lut(planes, lut, enabled), -1, 0), np.linalg.inv(matrix))
    to_model, from_model = ((colour_models.rgb_to_lab, colour_models.lab_to_rgb) if model == 4 else
                            (colour_models.rgb_to_hsi, colour_models.hsi_to_rgb))
    planes = to_model(image.reshape(-1, 3).astype(np.float64)).reshape(image.shape)
    return from_model(apply_lut(planes, lut, enabled).reshape(-1, 3).astype(np.float64)).reshape(image.shape)


def white_balance_rows(image, left, top, right, bottom):
    means = np.maximum(image[top:bottom + 1, left:right + 1].reshape(-1, 3).astype(np.float64).mean(axis=0), 0.1)
    k = 1530 / (2 * means[0] + 3 * means[1] + means[2])
    return [65025 / (k * m) - 255 for m in means]


def scale_preset(image, rows):
    return np.stack([knee_map(255, rows[k] + 255)[image[..., k]] for k in range(3)], axis=-1)


# ---------------------------------------------------------------------------------------------


def write_filter_references(colour, grey):
    save('smooth_gauss_rows_2.png', gauss_blur(colour, 2, 1))
    save('smooth_gauss_both_1.5_grey.png', gauss_blur(grey, 1.5, 0))
    save('smooth_circular_4.png', circular_blur(colour, 4))
    save('smooth_iir_columns_3.png', iir_smooth(colour, 3, 2))
    save('smooth_iir_both_2_grey.png', iir_smooth(grey, 2, 0))
    save('highpass_absolute_2.png', highpass_absolute(colour, 2))
    write_sobel_file()
    save('sobel_green.png', sobel_green(colour))
    save('median_5.png', median_clipped(colour, 5))
    save('median_4_grey.png', median_clipped(grey, 4))


def write_adaptive_references(colour, grey):
    save('sharpen_20_3_rgb.png', sharpen(colour, 20, 3))
    save('sharpen_10_2_grey.png', sharpen(grey, 10, 2))
    save('adaptive_smooth_sharpen_3_20_2.png', adaptive_smooth_sharpen(colour, 3, 20, 2))
    save('adaptive_smooth_sharpen_2_5_1_grey.png', adaptive_smooth_sharpen(grey, 2, 5, 1))
    save('pyramid_7_30_grey.png', adaptive_noise_reduction_pyramid(grey, 7, 30, 0, False))
    save('pyramid_4_40_double_grey.png', adaptive_noise_reduction_pyramid(grey, 4, 40, 0, True))
    save('pyramid_5_30_chroma_20.png', adaptive_noise_reduction_pyramid(colour, 5, 30, 20, False))


def write_enhancement_references(colour, grey):
    save('jpeg_filter.png', jpeg_block_filter(colour))
    save('jpeg_filter_grey.png', jpeg_block_filter(grey))
    save('difference.png', difference(colour))
    save('square_difference_grey.png', square_difference(grey))
    save('focus_blur_6_50_30.png', focus_blur(colour, 6, 50, 30))
    save('focus_blur_9_20_10_grey.png', focus_blur(grey, 9, 20, 10))
    two = np.zeros((10, 16, 3), np.uint8)
    two[:, :9] = (200, 40, 50)
    two[:, 9:] = (20, 90, 30)
    two[4, 5] = (210, 30, 60)
    save('two_colours.png', two)
    save('two_colours_red_eye.png', red_eye_removal(two, 1, 1, 12, 8, 24))


def write_manipulation_references(colour, grey):
    save('threshold_100.png', threshold(colour, 100))
    save('deinterlace_odd_10.png', deinterlace(colour, 1, 10))
    save('deinterlace_even_0_grey.png', deinterlace(grey, 0, 0))
    save('saturation_1.7.png', saturate(colour, 1.7))


def write_geometry_references():
    colour = load('geometry/colour.png')
    save('rotate_45.png', rotate_gamma(colour, math.pi / 4, (255, 0, 0), 2.2))
    huge = normalised_angle(-1e100 / 180 * math.pi)
    for quarter in (0, math.pi / 2, math.pi, 3 * math.pi / 2, 2 * math.pi):
        assert abs(huge - quarter) > 1e-4
    save('rotate_huge_gamma1.png', rotate_fixed_point(colour, huge, (0, 0, 0)))


def write_resize_references():
    colour = load('resize/colour.png')
    save('resize_halve_18x11.png', per_plane(colour, halve))
    save('resize_bilinear_60x40_g2.2.png', bilinear_gamma(colour, 60, 40, 2.2))
    save('resize_pixel_60x10.png', pixel_resize(colour, 60, 10))
    save('resize_lanczos3_15x9_g2.2.png', lanczos3_resize(colour, 15, 9, 2.2))
    save('resize_lanczos3_50x30_g1.png', lanczos3_resize(colour, 50, 30, 1.0))


def write_morphology_references():
    save('skeleton_of_grey.png', skeleton(model_grey(load('morphology/random_colour.png'))))


def write_reduction_references(colour):
    save('grey_gamma_2.2.png', gamma_grey(colour, 2.2))
    save('grey_gamma_1.png', plain_grey(colour))
    save('igs_5.png', igs_quantize(colour, (5, 5, 5)))
    save('maximum_colours_64.png', reduce_colours(colour, 64))
    save('pattern_raster.png', pattern_raster(colour))
    save('checker.png', checker(colour))
    rose = load('colour/rose.png')
    source = rect_mean(rose, 10, 20, 30, 25)
    target = (200, 120, 40)
    save('match_rgb_light.png', colour_matching(rose, source, target, 0, False, True))
    save('match_hsi_gamma.png', colour_matching(rose, source, target, 2, True, False))
    save('match_ycbcr_given_source.png', colour_matching(rose, (1, 2, 3), target, 1, False, False))


def write_tone_references():
    rose = load('colour/rose.png')
    exposure = gamma_map(2)[levels_map(20, 220)]
    save('mapper_exposure.png', apply_lut(rose, exposure))
    third = (np.arange(256) // 3).astype(np.uint8)
    third.tofile(os.path.join(HERE, 'third.col'))  # a colour-map file: the 256 table bytes
    save('mapper_third_green.png', apply_lut(rose, third, channels=(1,)))
    drawn = np.where(np.arange(256) < 100, 2 * np.arange(256), 255 - np.arange(256) // 2)
    save('mapper_drawn_red.png', apply_lut(rose, drawn, channels=(0,)))
    for mode in range(3):
        save('auto_colour_%d.png' % mode, auto_colour_correction(rose, mode))
    # With feather 0 the result shows inside the selection only.
    corrected = auto_colour_correction(rose, 1, (10, 10, 39, 29))
    limited = rose.copy()
    limited[10:30, 10:40] = corrected[10:30, 10:40]
    save('auto_colour_1_rect.png', limited)
    for model in range(6):
        save('balance_exposure_model_%d.png' % model, colour_balance_exposure(rose, model, 10, 230, 1.4))
    save('white_balance_rect.png', scale_preset(rose, white_balance_rows(rose, 5, 5, 24, 14)))
    save('white_balance_rows.png', scale_preset(rose, [-95.625, 63.75, 382.5]))


def main():
    colour, grey = make_inputs()
    write_filter_references(colour, grey)
    write_adaptive_references(colour, grey)
    write_enhancement_references(colour, grey)
    write_manipulation_references(colour, grey)
    write_geometry_references()
    write_resize_references()
    write_morphology_references()
    write_reduction_references(colour)
    write_tone_references()


if __name__ == '__main__':
    main()
