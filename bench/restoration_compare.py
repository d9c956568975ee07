#!/usr/bin/python3
"""The restoration benchmark's input and its comparators (bench/README.md, "Restoration").

Writes, into the folder given (default $TMPDIR/pixtrel-restoration-bench):
  scene.png    a 1024 x 1024 grey scene of discs and bars
  blurred.png  the scene blurred with the 9 x 9 Gaussian kernel exp(-(d/(2 sqrt 2))^2) (sigma 2,
               normalised; scipy.ndimage.correlate, reflected edges), rounded to bytes
then runs scikit-image's restoration.richardson_lucy (50 iterations) and restoration.wiener
(balance 0.01) on the blurred image with the same kernel, and prints the CPU time of each and the
PSNR each reaches against the scene. RestorationBench reads the two images from the same folder.
"""
import os
import sys
import time

import numpy as np
from PIL import Image
from scipy import ndimage
from skimage import restoration

SIZE = 1024


def scene():
    rng = np.random.default_rng(7)
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    image = np.full((SIZE, SIZE), 110.0)
    for _ in range(900):
        cx, cy = rng.uniform(0, SIZE, 2)
        radius = rng.uniform(2, 120)
        image[(x - cx) ** 2 + (y - cy) ** 2 < radius**2] = rng.uniform(20, 235)
    for _ in range(300):
        x0, y0 = rng.integers(0, SIZE, 2)
        w, h = rng.integers(1, 90, 2)
        image[y0 : y0 + h, x0 : x0 + w] = rng.uniform(20, 235)
    return np.rint(image)


def kernel():
    r, c = np.mgrid[-4:5, -4:5]
    k = np.exp(-(np.hypot(r, c) / (2 * np.sqrt(2))) ** 2)
    return k / k.sum()


def psnr(image, reference):
    mse = np.mean((np.clip(np.rint(image), 0, 255) - reference) ** 2)
    return 10 * np.log10(255.0**2 / mse)


def timed(action):
    start = time.process_time()
    result = action()
    return result, time.process_time() - start


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                                "pixtrel-restoration-bench")
    os.makedirs(folder, exist_ok=True)
    original = scene()
    blurred = np.clip(np.rint(ndimage.correlate(original, kernel(), mode="reflect")), 0, 255)
    Image.fromarray(original.astype(np.uint8), mode="L").save(os.path.join(folder, "scene.png"))
    Image.fromarray(blurred.astype(np.uint8), mode="L").save(os.path.join(folder, "blurred.png"))
    observed = blurred / 255.0
    print(f"blurred: PSNR {psnr(blurred, original):.2f} dB")
    rl, seconds = timed(lambda: restoration.richardson_lucy(observed, kernel(), num_iter=50, clip=False))
    print(f"skimage richardson_lucy 50 iterations: CPU {seconds * 1000:.0f} ms, PSNR {psnr(rl * 255, original):.2f} dB")
    wiener, seconds = timed(lambda: restoration.wiener(observed, kernel(), balance=0.01, clip=False))
    print(f"skimage wiener (balance 0.01): CPU {seconds * 1000:.0f} ms, PSNR {psnr(wiener * 255, original):.2f} dB")


if __name__ == "__main__":
    main()
