#pragma once
// The benchmarks' test picture: a Bgr24 image of pseudo-random bytes, made once per size.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel::bench {

inline pixtrel::TLinearBitmap MakeNoiseImage(int32_t width, int32_t height) {
  pixtrel::TLinearBitmap noise(width, height, pixtrel::TPixelFormat::Bgr24);
  for (int32_t i = 0; i < noise.Size(); ++i) noise.Pixels()[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  return noise;
}

}  // namespace pixtrel::bench
