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


if __name__ == '__main__':
    main()
