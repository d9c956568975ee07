#pragma once
// Peak signal-to-noise ratio over the pixels a mask marks: how close a filled area came to what
// was there before.
#include <cmath>
#include <cstdint>
#include <functional>

#include "image/LinearBitmap.h"

namespace pixtrel::testing {

// PSNR in dB over the bytes of the pixels (x, y) for which Inside holds; 1000 when they are equal.
inline double MaskedPsnr(const TLinearBitmap& result, const TLinearBitmap& original,
                         const std::function<bool(int32_t, int32_t)>& inside) {
  double squares = 0;
  int64_t samples = 0;
  for (int32_t y = 0; y < result.Height(); ++y)
    for (int32_t x = 0; x < result.Width(); ++x) {
      if (!inside(x, y)) continue;
      for (int32_t c = 0; c < result.PixelSize(); ++c) {
        const int32_t i = x * result.PixelSize() + c;
        const double difference = result.Row(y)[i] - original.Row(y)[i];
        squares += difference * difference;
        ++samples;
      }
    }
  if (squares == 0) return 1000;
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(samples) / squares);
}

}  // namespace pixtrel::testing
