#!/usr/bin/python3
"""A small grey portrait drawn with Pillow: a light face on a dark ground, hair, eyes, nose and
mouth, smoothed a little so that it has the grey levels of a photo."""
import os

from PIL import Image, ImageDraw, ImageFilter

here = os.path.dirname(os.path.abspath(__file__))
image = Image.new("L", (120, 150), 40)
d = ImageDraw.Draw(image)
d.ellipse((18, 8, 102, 120), fill=70)          # hair
d.ellipse((28, 28, 92, 128), fill=215)         # face
d.rectangle((30, 124, 90, 150), fill=150)      # neck and collar
d.ellipse((40, 60, 56, 70), fill=30)           # eyes
d.ellipse((64, 60, 80, 70), fill=30)
d.ellipse((45, 62, 51, 68), fill=240)
d.ellipse((69, 62, 75, 68), fill=240)
d.line((60, 72, 56, 92, 62, 94), fill=120, width=3)  # nose
d.arc((44, 88, 76, 112), 20, 160, fill=60, width=4)  # mouth
image = image.filter(ImageFilter.GaussianBlur(1.2))
image.save(os.path.join(here, "portrait.png"))
