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
# An icon file of two images, for the icon choice asked while opening.
convert -size 16x16 xc:'rgb(250,0,0)' PNG32:icon16.png
convert -size 32x32 xc:'rgb(0,0,250)' PNG32:icon32.png
icotool -c -o two_images.ico icon16.png icon32.png
rm icon16.png icon32.png
# A small noisy picture and ImageMagick's own crop of it, for the Crop command.
convert -seed 7 -size 23x17 plasma:red-blue +noise Uniform -type TrueColor BMP3:crop_source.bmp
convert crop_source.bmp -crop 9x7+5+4 +repage -type TrueColor BMP3:crop_expected.bmp
# A JPEG with a camera model and a GPS position in its EXIF data, written by exiftool.
convert -size 16x12 gradient:red-blue -quality 90 exif.jpg
exiftool -q -overwrite_original -Model="Test Camera 9" -GPSLatitude=48.5 -GPSLatitudeRef=N -GPSLongitude=11.25 \
  -GPSLongitudeRef=E exif.jpg
