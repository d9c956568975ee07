#pragma once
// Inputs and baselines shared by the benchmark programs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/LinearBitmap.h"

namespace pixtrel::bench {

// An image of noise: byte i is the top byte of i x 2654435761 (a multiplicative hash).
inline TLinearBitmap NoiseImage(int32_t width, int32_t height, TPixelFormat format = TPixelFormat::Bgr24) {
  TLinearBitmap noise(width, height, format);
  for (int32_t i = 0; i < noise.Size(); ++i) noise.Pixels()[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  return noise;
}

// A Bgr24 noise image of one size, made once per program.
template <int32_t Width, int32_t Height>
const TLinearBitmap& SharedNoiseImage() {
  static const TLinearBitmap image = NoiseImage(Width, Height);
  return image;
}

// The 4000 x 3000 noise image the geometry, resize and filter benchmarks share.
constexpr int32_t kPhotoWidth = 4000, kPhotoHeight = 3000;
inline const TLinearBitmap& NoisePhoto() { return SharedNoiseImage<kPhotoWidth, kPhotoHeight>(); }

// One memcpy of the image's buffer per iteration: the memory bound of a pass over the image.
inline void CopyImageLoop(benchmark::State& state, const TLinearBitmap& image) {
  std::vector<uint8_t> copy(static_cast<size_t>(image.Size()));
  for (auto _ : state) {
    std::memcpy(copy.data(), image.Pixels(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

}  // namespace pixtrel::bench
