#!/usr/bin/python3
"""numpy's form of MapRenderBench: the amplitude of a 4096 x 4096 complex map scaled over
0 ... 0.4 to 8 bits (np.abs + scaling + astype(uint8)). Prints the CPU time of one rendering,
the median of 5."""
import statistics
import time

import numpy as np

rng = np.random.default_rng(11)
side = 4096
m = rng.uniform(-1, 1, side * side) + 1j * rng.uniform(-1, 1, side * side)
m = m.reshape(side, side)
times = []
for _ in range(5):
    start = time.process_time()
    view = np.clip(np.abs(m) * (255 / 0.4), 0, 255).astype(np.uint8)
    times.append(time.process_time() - start)
print("numpy CPU ms:", round(statistics.median(times) * 1000, 1))
