#!/usr/bin/python3
"""Writes the map-file fixtures of tests/maps with tools other than our own code.

MAP files are written with struct + zlib (raw deflate, wbits=-15), MAT files with
scipy.io.savemat, the CSV file with numpy.savetxt. Values follow formulas the C++ test repeats:
  real(x, y) = (37 x + 11 y) % 200 (+ 0.25 for float types)
  imag(x, y) = (5 x + 29 y) % 150 (+ 0.5 for float types)
Run from anywhere: python3 tests/data/maps/make_fixtures.py
"""
import os
import struct
import zlib

import numpy as np
import scipy.io
import scipy.ndimage

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 5, 3
TYPES = {1: ('<u1', 0.0, 0.0), 2: ('<u2', 0.0, 0.0), 64: ('<f4', 0.25, 0.5), 128: ('<f8', 0.25, 0.5)}


def planes(real_offset, imag_offset):
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    return (37 * x + 11 * y) % 200 + real_offset, (5 * x + 29 * y) % 150 + imag_offset


def write_map(name, element_type, plane_count, compression):
    dtype, real_offset, imag_offset = TYPES[element_type]
    real, imag = planes(real_offset, imag_offset)
    data = real.astype(dtype).tobytes()
    if plane_count == 2:
        data += imag.astype(dtype).tobytes()
    if compression == 1:
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        data = packer.compress(data) + packer.flush()
    header = b'MAP' + struct.pack('<iiii', 1, element_type, WIDTH, HEIGHT) + bytes([plane_count, compression])
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(header + data)


def write_doubles(name, array):
    """A real MAP file of doubles (rows of the array are map rows)."""
    array = np.atleast_2d(np.asarray(array, dtype='<f8'))
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = packer.compress(array.tobytes()) + packer.flush()
    header = b'MAP' + struct.pack('<iiii', 1, 128, array.shape[1], array.shape[0]) + bytes([1, 1])
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(header + data)


def write_references():
    """Oracles of the matrix and distance tests, computed by numpy and scipy."""
    rng = np.random.default_rng(2026)
    for n in range(2, 13):
        a = rng.uniform(-1, 1, (n, n))
        a = (a + a.T) / 2
        values, vectors = np.linalg.eigh(a)
        order = np.argsort(values)[::-1]
        write_doubles('eigh_%d_a.map' % n, a)
        write_doubles('eigh_%d_values.map' % n, values[order][None, :])
        write_doubles('eigh_%d_vectors.map' % n, vectors[:, order])
    for n in (3, 8, 12):
        a = rng.uniform(-1, 1, (n, n))
        b = rng.uniform(-1, 1, n)
        write_doubles('solve_%d_a.map' % n, a)
        write_doubles('solve_%d_b.map' % n, b[:, None])
        write_doubles('solve_%d_x.map' % n, np.linalg.solve(a, b)[:, None])
        write_doubles('solve_%d_inverse.map' % n, np.linalg.inv(a))
    # Sparse 64 x 64 object images (value 1 on background 0) and, for every background pixel,
    # the squared distance to its nearest object pixel from scipy's exact Euclidean transform.
    for density in (0.01, 0.05):
        image = (rng.uniform(0, 1, (64, 64)) < density).astype(np.uint8)
        _, indices = scipy.ndimage.distance_transform_edt(image == 0, return_indices=True)
        y, x = np.mgrid[0:64, 0:64]
        squared = (indices[0] - y) ** 2 + (indices[1] - x) ** 2
        write_doubles('edt_%g_image.map' % density, image)
        write_doubles('edt_%g_squared.map' % density, squared)
    write_statistics_references(rng)
    write_correlation_references(rng)


def write_statistics_references(rng):
    """Mean and standard deviation over windows w (x - w//2 ... x + w - w//2 - 1), clipped."""
    image = rng.integers(0, 256, (23, 37)).astype(np.float64)
    image[:6, :6] = 0  # an all-black corner
    write_doubles('stat_image.map', image)
    for w in (3, 4, 9):
        mean = np.zeros_like(image)
        deviation = np.zeros_like(image)
        for y in range(image.shape[0]):
            for x in range(image.shape[1]):
                window = image[max(0, y - w // 2):y + w - w // 2, max(0, x - w // 2):x + w - w // 2]
                if window.sum() > 0:
                    mean[y, x] = window.mean()
                    deviation[y, x] = np.sqrt((window ** 2).mean() - window.mean() ** 2)
        write_doubles('stat_%d_mean.map' % w, mean)
        write_doubles('stat_%d_deviation.map' % w, deviation)


def reflect(index, size):
    """-k reads k; size - 1 + k reads size - k; folded until inside."""
    index = np.array(index)
    while ((index < 0) | (index >= size)).any():
        index = np.where(index < 0, -index, index)
        index = np.where(index >= size, 2 * size - 1 - index, index)
    return index


def write_correlation_references(rng):
    """result(x, y) = sum_ij K(i, j) S(x + j - cx, y + i - cy), reflected at the borders."""
    source = rng.uniform(-1, 1, (30, 40))
    write_doubles('corr_source.map', source)
    for rows, cols in ((3, 3), (4, 5), (7, 1), (1, 9)):
        kernel = rng.uniform(-1, 1, (rows, cols))
        cy, cx = rows // 2, cols // 2
        ys = np.arange(source.shape[0])
        xs = np.arange(source.shape[1])
        result = np.zeros_like(source)
        for i in range(rows):
            for j in range(cols):
                shifted = source[reflect(ys + i - cy, source.shape[0])][:, reflect(xs + j - cx, source.shape[1])]
                result += kernel[i, j] * shifted
        write_doubles('corr_%dx%d_kernel.map' % (rows, cols), kernel)
        write_doubles('corr_%dx%d_result.map' % (rows, cols), result)


def main():
    for element_type in TYPES:
        for plane_count in (1, 2):
            write_map('type%d_planes%d.map' % (element_type, plane_count), element_type, plane_count, 1)
    write_map('stored_planes2.map', 128, 2, 0)

    real, _ = planes(0.25, 0.5)
    scipy.io.savemat(os.path.join(HERE, 'double_3x5.mat'), {'m': real})
    scipy.io.savemat(os.path.join(HERE, 'uint8_3x5.mat'), {'m': planes(0, 0)[0].astype(np.uint8)})

    # A matrix of sevenths, in numpy's own text form (18 significant digits, comma separated).
    y, x = np.mgrid[0:4, 0:3]
    np.savetxt(os.path.join(HERE, 'sevenths.csv'), (x - 3 * y) / 7.0, delimiter=',')
    write_references()


if __name__ == '__main__':
    main()
