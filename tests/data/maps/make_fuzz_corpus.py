#!/usr/bin/python3
"""Seeds of the MapReadersFuzz target (tests/data/fuzz/MapReadersFuzz/), from the map fixtures.
The first byte of each seed picks the reader: 0 MAP bytes, 1 MAP stream, 2 MAT, 3 text."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'fuzz', 'MapReadersFuzz')


def fixture(name):
    with open(os.path.join(HERE, name), 'rb') as f:
        return f.read()


def put(name, reader, payload):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(bytes([reader]) + payload)


def main():
    os.makedirs(OUT, exist_ok=True)
    put('map_deflate', 0, fixture('type128_planes2.map'))
    put('map_stored', 1, fixture('stored_planes2.map'))
    put('map_uint8', 1, fixture('type1_planes1.map'))
    put('map_truncated', 0, fixture('type64_planes2.map')[:40])
    put('map_huge', 1, b'MAP' + struct.pack('<iiii', 1, 128, 60000, 60000) + bytes([2, 1]))
    # Sizes whose byte count overflows 64 bits when multiplied naively.
    put('map_size_overflow', 1, b'MAP' + struct.pack('<iiii', 1, 1, 0x5F350005, 0x4E503ACC) + bytes([0x50, 0x4E]))
    put('map_lz77', 1, b'MAP' + struct.pack('<iiii', 1, 1, 4, 2) + bytes([1, 2, 0x70]) + bytes(range(8)))
    put('mat_double', 2, fixture('double_3x5.mat'))
    put('mat_uint8', 2, fixture('uint8_3x5.mat'))
    mat = bytearray(fixture('double_3x5.mat'))
    mat[160:168] = struct.pack('<ii', -1, -1)
    put('mat_minus_one', 2, bytes(mat))
    put('text_mixed', 3, b'1 2 3\r\n\r\n4,5;6\r\n')
    put('text_special', 3, b'NAN INF -INF +1.5e-3\n')
    put('text_ragged', 3, b'1 2\n3\n')
    put('csv_numpy', 3, fixture('sevenths.csv'))


if __name__ == '__main__':
    main()
