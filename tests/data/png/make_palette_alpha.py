#!/usr/bin/python3
"""Makes a palette PNG with a transparency table (PLTE + tRNS), written by Pillow, and what a
document must show of it: palette_trns.alpha holds the alpha of every pixel (one byte each, rows
from the top), palette_trns.merged the picture merged over blue (blue, green, red bytes per
pixel), as background x (255 - a) + colour x a, divided by 255 and rounded down, computed with
numpy from Pillow's RGBA decode.

Run from this folder with Debian's Python (it has Pillow and numpy):
  /usr/bin/python3 make_palette_alpha.py
"""
import numpy as np
from PIL import Image

W, H = 7, 5
BACKGROUND = (0, 0, 255)  # red, green, blue

image = Image.new("P", (W, H))
image.putpalette([200, 30, 40, 10, 220, 50, 250, 250, 0, 90, 80, 250])
image.putdata([(x + 2 * y) % 4 for y in range(H) for x in range(W)])
# Entries 0 to 2 get their alpha from the table; entry 3 lies beyond it and stays opaque.
image.save("palette_trns.png", transparency=bytes([0, 128, 255]))

rgba = np.asarray(Image.open("palette_trns.png").convert("RGBA"), dtype=np.int64)
alpha = rgba[:, :, 3]
merged = (np.array(BACKGROUND) * (255 - alpha[:, :, None]) + rgba[:, :, :3] * alpha[:, :, None]) // 255
alpha.astype(np.uint8).tofile("palette_trns.alpha")
merged[:, :, ::-1].astype(np.uint8).tofile("palette_trns.merged")
