#!/bin/sh
# Makes the JPEG test fixtures with ImageMagick, cjpeg/djpeg and exiftool.
# The reference images (*.ppm, *.pgm) are djpeg's decodings of the JPEG fixtures.
set -eu
cd "$(dirname "$0")"

# A colour source with detail in every channel; odd sizes exercise the rounding of scaled sizes.
convert -size 61x45 gradient:red-blue \( -size 61x45 gradient:yellow-black -rotate 0 \) \
  -compose multiply -composite -fill white -draw "circle 30,22 30,10" \
  -fill green -draw "rectangle 3,3 12,40" -depth 8 source.ppm
convert source.ppm -colorspace Gray -depth 8 source.pgm

cjpeg -quality 90 -outfile colour.jpg source.ppm
cjpeg -quality 85 -progressive -outfile progressive.jpg source.ppm
cjpeg -quality 90 -grayscale -outfile grey.jpg source.pgm
convert source.ppm -colorspace CMYK -quality 90 cmyk.jpg  # Adobe YCCK, as print software writes
# Progressive with a DC scan that may legally be repeated (no successive approximation):
# the tests repeat it to reach the scan limit.
printf '0,1,2: 0-0, 0, 0;\n0: 1-63, 0, 0;\n1: 1-63, 0, 0;\n2: 1-63, 0, 0;\n' > scans.txt
cjpeg -quality 85 -scans scans.txt -outfile dcfirst.jpg source.ppm

djpeg -pnm -outfile colour.ppm colour.jpg
djpeg -pnm -scale 1/2 -outfile colour_half.ppm colour.jpg
djpeg -pnm -scale 1/4 -outfile colour_quarter.ppm colour.jpg
djpeg -pnm -scale 1/8 -dct fast -nosmooth -outfile colour_eighth.ppm colour.jpg
djpeg -pnm -outfile progressive.ppm progressive.jpg
djpeg -pnm -outfile grey.pgm grey.jpg
djpeg -pnm -outfile cmyk.ppm cmyk.jpg

# A photo as a camera would tag it: GPS position and IPTC keywords, no description.
cp colour.jpg tagged.jpg
exiftool -q -overwrite_original \
  -EXIF:Make=Testmaker -EXIF:Model=Bench-1 -EXIF:ExifImageWidth=61 -EXIF:ExifImageHeight=45 \
  -GPSLatitude=59.938630 -GPSLatitudeRef=N -GPSLongitude=30.314130 -GPSLongitudeRef=E \
  -IPTC:Keywords=river -IPTC:Keywords=bridge -IPTC:City=Tallinn tagged.jpg

# The same with a large EXIF thumbnail, for EXIF that no longer fits one segment.
convert -seed 7 -size 128x96 xc:gray +noise Random -quality 92 thumbnail.jpg
cp tagged.jpg thumbnail_tagged.jpg
exiftool -q -overwrite_original "-ThumbnailImage<=thumbnail.jpg" thumbnail_tagged.jpg
rm -f source.ppm source.pgm scans.txt thumbnail.jpg
