#!/bin/sh
# Makes the skewed page fixtures of the deskew tests (run from this folder; needs ImageMagick's
# convert). A white 8-bit grey page carries 11 lines of dark "words" (bars of varying length
# with gaps, like a line of text), and is turned by ImageMagick onto white:
#
# page_cw3.png    the page turned 3 degrees clockwise (convert -rotate 3)
# page_ccw2.png   the page turned 2 degrees counter-clockwise (convert -rotate -2)
set -e
draw=""
y=20
line=0
while [ $line -lt 11 ]; do
  x=20
  word=0
  while [ $x -lt 250 ]; do
    # Word lengths from a fixed pattern so the page is reproducible.
    len=$(( 12 + (word * 7 + line * 5) % 23 ))
    end=$(( x + len ))
    [ $end -gt 260 ] && end=260
    draw="$draw rectangle $x,$y $end,$(( y + 6 ))"
    x=$(( end + 6 ))
    word=$(( word + 1 ))
  done
  y=$(( y + 14 ))
  line=$(( line + 1 ))
done
convert -size 280x200 xc:white -fill 'gray(30)' -draw "$draw" -background white -rotate 3 +repage \
  -type Grayscale -depth 8 -define png:color-type=0 page_cw3.png
convert -size 280x200 xc:white -fill 'gray(30)' -draw "$draw" -background white -rotate -2 +repage \
  -type Grayscale -depth 8 -define png:color-type=0 page_ccw2.png
