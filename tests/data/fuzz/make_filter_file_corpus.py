#!/usr/bin/python3
# Seeds of the filter file fuzz target: the first byte picks the reader (even: binary .fir,
# odd: text matrix).
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "FilterFileFuzz")


def write(name, data):
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)


coefficients = [0] * 49
coefficients[24] = 4
coefficients[23] = coefficients[25] = -1
fir = struct.pack("<49iii", *coefficients, 2, 5) + struct.pack("<d", 2.5)
write("fir_full", b"\0" + fir)
write("fir_legacy_208", b"\0" + fir[:208])
write("fir_short_100", b"\0" + fir[:100])
write("fir_zero_divisor", b"\0" + fir[:204] + struct.pack("<d", 0.0))
write("text_3x3", b"\1" + b"0 -1 0\r\n-1 5 -1\r\n0 -1 0\r\n")
write("text_8x1", b"\1" + b"1 1 1 1 1 1 1 1\n")
write("text_huge_value", b"\1" + b"1e300 0\n0 1\n")
write("text_ragged", b"\1" + b"1 2 3\n4 5\n")
