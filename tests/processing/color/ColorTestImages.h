#pragma once
// Images for the colour-model tests: every 24-bit colour once, and byte planes from raw data.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel::testing {

// 4096 x 4096 Bgr24: pixel number n (row-major) has red n >> 16, green (n >> 8) & 255, blue n & 255.
inline TLinearBitmap AllColorsImage() {
  TLinearBitmap image(4096, 4096, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < 4096; ++y) {
    uint8_t* pixel = image.Row(y);
    for (int32_t x = 0; x < 4096; ++x, pixel += 3) {
      const uint32_t n = static_cast<uint32_t>(y) * 4096 + static_cast<uint32_t>(x);
      pixel[0] = static_cast<uint8_t>(n);
      pixel[1] = static_cast<uint8_t>(n >> 8);
      pixel[2] = static_cast<uint8_t>(n >> 16);
    }
  }
  return image;
}

// An Indexed8 image of Width x Height from row-major bytes.
inline TLinearBitmap PlaneFromBytes(const uint8_t* bytes, int32_t width, int32_t height) {
  TLinearBitmap plane(width, height, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < height; ++y) std::memcpy(plane.Row(y), bytes + static_cast<size_t>(y) * width, width);
  return plane;
}

// Largest difference between two images' bytes of the same size and format.
inline int32_t LargestByteDifference(const TLinearBitmap& a, const TLinearBitmap& b) {
  int32_t largest = 0;
  const int32_t rowBytes = a.Width() * a.PixelSize();
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t i = 0; i < rowBytes; ++i) {
      const int32_t d = a.Row(y)[i] - b.Row(y)[i];
      largest = std::max(largest, d < 0 ? -d : d);
    }
  return largest;
}

}  // namespace pixtrel::testing
