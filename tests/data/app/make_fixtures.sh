#!/bin/sh
# Small BMP files for the shell's tests, written by ImageMagick.
set -e
cd "$(dirname "$0")"
convert -size 8x6 xc:'rgb(200,30,40)' -fill 'rgb(10,220,90)' -draw 'rectangle 0,0 3,2' BMP3:colour.bmp
convert -size 5x4 gradient:black-white -colors 4 -type Palette BMP3:palette.bmp
printf 'BM not really a bitmap' > broken.bmp
# Files of other formats for the two-process test; one with a blank in its name.
convert colour.bmp PNG24:a.png
convert colour.bmp -quality 90 'b c.jpg'
