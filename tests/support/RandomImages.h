#pragma once
// Reproducible test images: random ones, and flat ones of one value.
#include <cstdint>
#include <random>

#include "image/LinearBitmap.h"

namespace pixtrel::testing {

inline TLinearBitmap RandomImage(int32_t width, int32_t height, TPixelFormat format, uint32_t seed) {
  TLinearBitmap image(width, height, format);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t b = 0; b < width * image.PixelSize(); ++b) image.Row(y)[b] = static_cast<uint8_t>(random());
  return image;
}

// Random bytes in Low ... Low + Levels - 1: noise weak enough for the adaptive filters to smooth.
inline TLinearBitmap RandomImageInRange(int32_t width, int32_t height, TPixelFormat format, uint32_t seed, int32_t low,
                                        int32_t levels) {
  TLinearBitmap image(width, height, format);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t b = 0; b < width * image.PixelSize(); ++b)
      image.Row(y)[b] = static_cast<uint8_t>(low + static_cast<int32_t>(random() % uint32_t(levels)));
  return image;
}

// Every byte Value.
inline TLinearBitmap Flat(int32_t width, int32_t height, TPixelFormat format, uint8_t value) {
  TLinearBitmap image(width, height, format);
  image.Fill(value);
  return image;
}

}  // namespace pixtrel::testing
