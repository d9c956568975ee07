#pragma once
// The "&Test" button of the PNG and JPEG sheets: the image saved with the current options into
// memory, decoded again for display, and the figures the sheet shows about it.
#include <cstdint>
#include <string>
#include <string_view>

#include "image/LinearBitmap.h"

namespace pixtrel {

struct TSaverOptions;

struct TCompressionTest {
  int64_t bytes = 0;      // length of the encoded file
  TLinearBitmap decoded;  // what a reader gets back from it
};

// Saves image as PNG (ext "PNG") or JPEG ("JPG") with options, and decodes the result. Other
// extensions raise "Unsupported file format: " + ext; an empty image ELinearBitmap.
TCompressionTest RunCompressionTest(const TLinearBitmap& image, std::string_view ext, const TSaverOptions& options);

struct TCompressionFigures {
  std::string fileSize;      // "Compressed file size: N kb", N = (bytes + 512) / 1024
  std::string ratio;         // "Ratio: 12.3%" of the uncompressed size (Size of the image)
  std::string bitsPerPixel;  // "Bits per pixel: 1.2345", 8 x bytes / (width x height)
};

// The figures of image (which must not be empty) encoded into a file of bytes bytes.
TCompressionFigures CompressionFiguresOf(int64_t bytes, const TLinearBitmap& image);

}  // namespace pixtrel
