#!/usr/bin/python3
"""Writes text_reference.txt: how FreeType (through Pillow) lays out the test word in DejaVu Sans
at a character height of 40 pixels. The metafile text tests compare the reader's ink with it.
Run from this folder: /usr/bin/python3 gen_text_reference.py"""
from PIL import ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
WORD = "Glyphs"
SIZE = 40

font = ImageFont.truetype(FONT, SIZE, layout_engine=ImageFont.Layout.BASIC)
left, top, right, bottom = font.getbbox(WORD, anchor="ls")  # ink relative to the left end of the baseline
ascent, descent = font.getmetrics()
with open("text_reference.txt", "w") as out:
    out.write("# word size ink_left ink_top ink_right ink_bottom advance ascent descent\n")
    out.write(f"{WORD} {SIZE} {left} {top} {right} {bottom} {font.getlength(WORD)} {ascent} {descent}\n")
