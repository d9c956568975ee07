#!/usr/bin/python3
"""Writes ColorNames.inc: the colour names parameters accept, lower case without blanks, sorted,
with their 0xRRGGBB values. The CSS names come first and win where X11 gives the same name
another value (gray, green, maroon, purple); the X11 names (rgb.txt) add the rest.

  make_color_names.py [RGB_TXT]     (default /usr/share/X11/rgb.txt), run in this folder
"""
import pathlib
import sys

from PIL import ImageColor  # its colormap is the CSS Color Module list

names = {}
for name, value in ImageColor.colormap.items():
    names[name.lower()] = int(value[1:], 16)
rgb_txt = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/X11/rgb.txt")
for line in rgb_txt.read_text().splitlines():
    if not line.strip() or line.startswith("!"):
        continue
    r, g, b, *words = line.split()
    names.setdefault("".join(words).lower(), (int(r) << 16) | (int(g) << 8) | int(b))

here = pathlib.Path(__file__).resolve().parent
with open(here / "ColorNames.inc", "w") as out:
    out.write("// Made by make_color_names.py: CSS colour names, then X11's (rgb.txt). Do not edit.\n")
    for name in sorted(names):
        out.write(f'{{"{name}", 0x{names[name]:06X}}},\n')
