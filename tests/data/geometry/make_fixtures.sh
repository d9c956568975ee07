#!/bin/sh
# Makes the reference files of the exact turn tests (run from this folder; needs ImageMagick's
# convert). The tests read only the files written here.
#
# palette.png       37 x 23, 8-bit palette of 16 colours (odd sizes: the middle row and column)
# colour.png        41 x 29, 24-bit colour
# NAME_flip.png, NAME_flop.png, NAME_rotate90.png, NAME_rotate180.png, NAME_rotate270.png:
#                   ImageMagick's -flip, -flop and -rotate of NAME.png (-rotate turns clockwise;
#                   palette results may reorder the colour map, so the tests compare colours).
set -e
convert -seed 3 -size 37x23 plasma: -colors 16 PNG8:palette.png
convert -seed 4 -size 41x29 plasma: PNG24:colour.png
for name in palette colour; do
  if [ $name = palette ]; then type=PNG8; else type=PNG24; fi
  convert $name.png -flip $type:${name}_flip.png
  convert $name.png -flop $type:${name}_flop.png
  for angle in 90 180 270; do
    convert $name.png -rotate $angle $type:${name}_rotate$angle.png
  done
done
