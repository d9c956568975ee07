#pragma once
// Writing map values into an 8-bit grey image: each value rounded halves-to-even and clamped to
// 0 ... 255 (NaN gives 0). An empty map empties the bitmap.
#include <algorithm>
#include <cstdint>

#include "base/Arithmetic.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Indexed8 with the grey palette, Width x Height.
inline void AllocateGrayBitmap(TLinearBitmap& bitmap, int32_t width, int32_t height) {
  bitmap.Allocate(width, height, TPixelFormat::Indexed8);
  std::copy(kGrayPalette.begin(), kGrayPalette.end(), bitmap.Palette());
}

// Values holds Width x Height elements, rows packed.
template <class Element>
void StoreRoundedGray(const Element* values, int32_t width, int32_t height, TLinearBitmap& bitmap) {
  if (width <= 0 || height <= 0) {
    bitmap.Release();
    return;
  }
  AllocateGrayBitmap(bitmap, width, height);
  for (int32_t y = 0; y < height; ++y) {
    const Element* source = values + static_cast<int64_t>(y) * width;
    uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < width; ++x) row[x] = ClampByte(static_cast<double>(source[x]));
  }
}

}  // namespace pixtrel
