#!/usr/bin/python3
"""Reference views of a random 1000 x 800 Bgr24 image reduced 1:4 by k x k block means.

The image comes from a 64-bit linear congruential generator that the C++ test repeats
(byte = state >> 56 after each step), so only the results are committed:
  reduce4_gamma1.bin    each channel round(block sum / 16), halves to even
  reduce4_gamma22.bin   the mean in linear light at gamma 2.2: every byte v becomes
                        round(256 * float32(255 * (v / 255) ** 2.2)), the block mean of those
                        is rounded (halves to even) to an index i, and the result is
                        round(255 * (i / 65280) ** (1 / 2.2)), clamped to 0..255.
Both files hold 250 x 200 pixels of 3 bytes, rows top-down, in the image's byte order.
Run: /usr/bin/python3 make_reduction_reference.py (writes beside itself).
"""
import math
import os

import numpy as np

WIDTH, HEIGHT, K = 1000, 800, 4
SEED = 20261213
MASK = (1 << 64) - 1


def random_image():
    state = SEED
    out = bytearray(WIDTH * HEIGHT * 3)
    for i in range(len(out)):
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK
        out[i] = state >> 56
    return np.frombuffer(bytes(out), dtype=np.uint8).reshape(HEIGHT, WIDTH, 3)


def block_sums(values):
    h, w = HEIGHT // K, WIDTH // K
    return values[: h * K, : w * K].reshape(h, K, w, K, 3).sum(axis=(1, 3), dtype=np.int64)


def plain_mean(image):
    return np.round(block_sums(image.astype(np.int64)) / (K * K)).astype(np.uint8)


def linear_light_mean(image, gamma):
    # math.pow is the C library's pow, as in the program's tables.
    to_linear = np.array(
        [0] + [round(256 * float(np.float32(255 * math.pow(i / 255, gamma)))) for i in range(1, 256)],
        dtype=np.int64)
    last = 255 * 256
    from_linear = np.array(
        [0] + [min(255, max(0, round(255 * math.pow(i / last, 1 / gamma)))) for i in range(1, last + 1)],
        dtype=np.uint8)
    index = np.round(block_sums(to_linear[image]) / (K * K)).astype(np.int64)
    return from_linear[index]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    image = random_image()
    plain_mean(image).tofile(os.path.join(here, "reduce4_gamma1.bin"))
    linear_light_mean(image, 2.2).tofile(os.path.join(here, "reduce4_gamma22.bin"))


if __name__ == "__main__":
    main()
