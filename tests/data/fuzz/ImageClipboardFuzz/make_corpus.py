#!/usr/bin/python3
"""Seeds for ImageClipboardFuzz: one byte choosing the MIME type (0: image/png, 1: image/bmp)
followed by the payload, taken from files of other tools in the test data. Standard library
only; run from this folder."""
import pathlib

DATA = pathlib.Path(__file__).resolve().parents[2]


def seed(name, kind, payload):
    pathlib.Path(name).write_bytes(bytes([kind]) + payload)


png = (DATA / "png" / "magick_png24.png").read_bytes()
bmp = (DATA / "app" / "colour.bmp").read_bytes()
seed("png-colour.seed", 0, png)
seed("png-cut.seed", 0, png[: len(png) // 2])
seed("bmp-colour.seed", 1, bmp)
seed("bmp-cut.seed", 1, bmp[:40])
seed("png-as-bmp.seed", 1, png)
