/*
 * Provides builders that fill maps and 8-bit images for the map tests, either from given values
 * row by row or from a seeded generator, so the same seed always yields the same data.
 */
#pragma once
// Small builders shared by the map tests.
#include <cstdint>
#include <random>
#include <vector>

#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"
#include "maps/FloatMap.h"

namespace pixtrel::testing {

inline TFloatMap FloatMapOf(int32_t width, int32_t height, const std::vector<double>& values) {
  TFloatMap map(width, height);
  // values must hold at least width · height entries; indices are not checked.
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = values[static_cast<size_t>(i)];
  return map;
}

inline TComplexMap RandomComplexMap(int32_t width, int32_t height, uint32_t seed) {
  TComplexMap map(width, height);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  // The real part is drawn before the imaginary part of each element, in element order, so a seed
  // fixes the whole map.
  for (int32_t i = 0; i < map.Count(); ++i) map.Elements()[i] = {value(random), value(random)};
  return map;
}

// An Indexed8 image with the given bytes, row by row.
inline TLinearBitmap Gray8Of(int32_t width, int32_t height, const std::vector<uint8_t>& bytes) {
  TLinearBitmap bitmap(width, height, TPixelFormat::Indexed8);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bitmap.Row(y)[x] = bytes[static_cast<size_t>(y) * width + x];
  return bitmap;
}

inline TLinearBitmap RandomGray8(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height);
  // Only the low byte of each 32-bit draw is kept.
  for (auto& b : bytes) b = static_cast<uint8_t>(random() & 0xFF);
  return Gray8Of(width, height, bytes);
}

}  // namespace pixtrel::testing
