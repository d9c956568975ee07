#!/usr/bin/python3
"""Palette fixtures, written with numpy and Pillow from the file format's rules alone.

gimp_16.pal    16 entries as GIMP writes a JASC palette: LF line ends, single spaces.
gimp_16.rgb    the same 16 colours as raw red, green, blue bytes.
ramp_40.pal    40 entries spread over the colour cube (GIMP's rules again).
rose_ramp_40.png  the rose photo mapped to ramp_40.pal: each pixel the first entry of smallest
               squared RGB distance, the palette filled with black to 256 entries.
"""
import os

import numpy as np
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))


def write_gimp_pal(path, colours):
    with open(path, "w", newline="\n") as f:
        f.write("JASC-PAL\n0100\n%d\n" % len(colours))
        for r, g, b in colours:
            f.write("%d %d %d\n" % (r, g, b))


rng = np.random.default_rng(613)
gimp16 = rng.integers(0, 256, size=(16, 3))
gimp16[0] = (0, 0, 0)
gimp16[1] = (255, 255, 255)
write_gimp_pal(os.path.join(here, "gimp_16.pal"), gimp16)
with open(os.path.join(here, "gimp_16.rgb"), "wb") as f:
    f.write(gimp16.astype(np.uint8).tobytes())

i = np.arange(40)
ramp = np.stack([(i * 37) % 256, (i * 91 + 20) % 256, 255 - (i * 6)], axis=1)
write_gimp_pal(os.path.join(here, "ramp_40.pal"), ramp)

palette = np.zeros((256, 3), dtype=np.int64)
palette[:40] = ramp
rose = np.asarray(Image.open(os.path.join(here, "..", "colour", "rose.png")).convert("RGB")).astype(np.int64)
distances = ((rose[:, :, None, :] - palette[None, None, :, :]) ** 2).sum(axis=3)
indices = distances.argmin(axis=2).astype(np.uint8)  # argmin takes the first of equal minima
mapped = Image.fromarray(indices, mode="P")
mapped.putpalette(palette.astype(np.uint8).flatten().tolist())
mapped.save(os.path.join(here, "rose_ramp_40.png"))
