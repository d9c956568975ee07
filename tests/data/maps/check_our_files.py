#!/usr/bin/python3
"""Reads MAP and TXT files written by pixtrel (not needed by CI; run by hand):
   python3 check_our_files.py FILE.map REFERENCE.txt
prints the map read with a ten-line struct/zlib reader, and numpy.loadtxt of a text file."""
import struct, sys, zlib
import numpy as np

def read_map(path):
    raw = open(path, 'rb').read()
    magic, version, etype, w, h, planes, comp = raw[:3], *struct.unpack('<iiii', raw[3:19]), raw[19], raw[20]
    assert magic == b'MAP' and etype == 128 and comp == 1
    data = zlib.decompressobj(-15).decompress(raw[21:])
    values = np.frombuffer(data, '<f8').reshape(planes, h, w)
    return values[0] + 1j * values[1] if planes == 2 else values[0]

if __name__ == '__main__':
    ours = read_map(sys.argv[1])
    text = np.loadtxt(sys.argv[2])
    print(ours.shape, text.shape, 'identical' if np.array_equal(ours.real, text) else 'DIFFERENT')
