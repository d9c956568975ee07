#!/usr/bin/python3
"""Writes spectrum_palette.txt: the map windows' "Spectrum" palette, one line "red green blue"
per entry 0 ... 255, computed with numpy from its definition (raised cosines centred at 0.2, 0.5
and 0.9; entries below 50 ramp the colour of t = 49/255 up from black). np.round rounds halves
to even like the program."""
import os

import numpy as np


def f(a, t):
    angle = 1.8 * np.pi * (t - a)
    return np.where(np.abs(angle) <= np.pi, (np.cos(angle) + 1) / 2, 0.0)


rows = []
t0 = 49 / 255
for i in range(256):
    if i < 50:
        channels = [np.round(f(a, t0) * 255 * i / 49) for a in (0.2, 0.5, 0.9)]
    else:
        channels = [np.round(f(a, i / 255) * 255) for a in (0.2, 0.5, 0.9)]
    rows.append(" ".join(str(int(c)) for c in channels))
with open(os.path.join(os.path.dirname(__file__), "spectrum_palette.txt"), "w") as out:
    out.write("\n".join(rows) + "\n")
