#!/bin/sh
# Seeds for ExifStripFuzz: a JPEG that exiftool gave EXIF data (tests/data/app/exif.jpg), its
# first 40 bytes, and a start marker with one empty EXIF segment and a start-of-scan.
set -e
cd "$(dirname "$0")"
cp ../../app/exif.jpg exif.seed
head -c 40 ../../app/exif.jpg > short.seed
printf '\377\330\377\341\000\010Exif\000\000\377\332\000\002\001\002' > only-exif.seed
