#pragma once
// The 4000 x 3000 Bgr24 image of noise that the geometry and resize benchmarks work on, and a
// memcpy of it: the bandwidth bound of an operation that reads every byte once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel::bench {

constexpr int32_t kNoiseWidth = 4000, kNoiseHeight = 3000;

inline const TLinearBitmap& NoiseImage() {
  static const TLinearBitmap image = [] {
    TLinearBitmap noise(kNoiseWidth, kNoiseHeight, TPixelFormat::Bgr24);
    for (int32_t i = 0; i < noise.Size(); ++i) noise.Pixels()[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    return noise;
  }();
  return image;
}

inline void BM_Memcpy(benchmark::State& state) {
  const TLinearBitmap& source = NoiseImage();
  std::vector<uint8_t> copy(static_cast<size_t>(source.Size()));
  for (auto _ : state) {
    std::memcpy(copy.data(), source.Pixels(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

}  // namespace pixtrel::bench
