#!/usr/bin/python3
"""Makes the three small images the apply digest record runs every operation on."""
import numpy as np
from PIL import Image

rng = np.random.default_rng(20261213)
y, x = np.mgrid[0:23, 0:37]
grey = (x * 6 + y * 3 + rng.integers(0, 40, size=x.shape)).clip(0, 255).astype(np.uint8)
Image.fromarray(grey, "L").save("grey.png")

colour = np.stack([(x * 7) % 256, (y * 11) % 256, rng.integers(0, 256, size=x.shape)], axis=-1)
Image.fromarray(colour.astype(np.uint8), "RGB").save("colour.png")

palette = Image.fromarray(((x // 5 + y // 4) % 16).astype(np.uint8), "P")
palette.putpalette([v for i in range(16) for v in (i * 16, 255 - i * 16, (i * 53) % 256)])
palette.save("palette.png")
