#pragma once
// Images as plain red-green-blue bytes, for comparing a decoded bitmap with what another tool
// decoded (netpbm, ImageMagick and Pillow all speak binary PNM).
#include <cstdint>
#include <sstream>
#include <string>

#include "image/LinearBitmap.h"

namespace pixtrel::testing {

struct TRgbImage {
  int width = 0;
  int height = 0;
  std::string rgb;  // width * height triples, rows top-down
};

// A binary PGM (P5) or PPM (P6) with maxval 255; grey samples become equal triples. Anything
// else gives an empty image.
inline TRgbImage ParsePnm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int maxval = 0;
  TRgbImage image;
  in >> magic >> image.width >> image.height >> maxval;
  in.get();
  if ((magic != "P5" && magic != "P6") || maxval != 255 || image.width <= 0 || image.height <= 0) return {};
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  std::string samples(pixels * (magic == "P6" ? 3 : 1), '\0');
  in.read(samples.data(), static_cast<std::streamsize>(samples.size()));
  if (magic == "P6") {
    image.rgb = samples;
  } else {
    for (char gray : samples) image.rgb.append(3, gray);
  }
  return image;
}

// The bitmap's pixels as triples (palette looked up for Indexed8; Bgrx32's fourth byte left out).
inline TRgbImage RgbOf(const TLinearBitmap& bitmap) {
  TRgbImage image{bitmap.Width(), bitmap.Height(), {}};
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.GetPixelColor(x, y);
      image.rgb += static_cast<char>(RedOf(c));
      image.rgb += static_cast<char>(GreenOf(c));
      image.rgb += static_cast<char>(BlueOf(c));
    }
  return image;
}

inline bool operator==(const TRgbImage& a, const TRgbImage& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

}  // namespace pixtrel::testing
