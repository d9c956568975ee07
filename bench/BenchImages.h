#pragma once
// Inputs and baselines shared by the benchmark programs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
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

// A 12 MP photo-like 24-bit image (smooth colour fields with fine texture), made once per
// program: the input of the colour reduction benchmarks.
inline const TLinearBitmap& PhotoLikeImage() {
  static const TLinearBitmap image = [] {
    TLinearBitmap photo(kPhotoWidth, kPhotoHeight, TPixelFormat::Bgr24);
    uint32_t noise = 1;
    for (int32_t y = 0; y < kPhotoHeight; ++y) {
      uint8_t* bgr = photo.Row(y);
      for (int32_t x = 0; x < kPhotoWidth; ++x, bgr += 3) {
        noise = noise * 1664525u + 1013904223u;
        const double texture = static_cast<double>(noise >> 28) - 7.5;  // -7.5 ... 7.5
        const double u = x / 600.0, v = y / 450.0;
        const double values[3] = {128 + 90 * std::sin(u + 0.5 * v) + texture, 120 + 80 * std::cos(0.7 * u - v),
                                  110 + 100 * std::sin(0.3 * u * v + 1) + texture / 2};
        for (int c = 0; c < 3; ++c) bgr[c] = static_cast<uint8_t>(std::clamp(values[c], 0.0, 255.0));
      }
    }
    return photo;
  }();
  return image;
}

// The photo-like image repeated to 6000 x 4000 (24 MP, 72 MB), made once per program: the
// input of the point operations and of the preview latency.
inline const TLinearBitmap& LargePhotoLikeImage() {
  static const TLinearBitmap image = [] {
    const TLinearBitmap& photo = PhotoLikeImage();
    TLinearBitmap large(6000, 4000, TPixelFormat::Bgr24);
    for (int32_t y = 0; y < large.Height(); ++y)
      for (int32_t x = 0; x < large.Width(); x += photo.Width())
        std::memcpy(large.Row(y) + 3 * x, photo.Row(y % photo.Height()),
                    3 * static_cast<size_t>(std::min(photo.Width(), large.Width() - x)));
    return large;
  }();
  return image;
}

inline double Psnr(const uint8_t* original, const uint8_t* result, size_t count) {
  double squares = 0;
  for (size_t i = 0; i < count; ++i) {
    const double d = double(original[i]) - double(result[i]);
    squares += d * d;
  }
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squares);
}

// A path for a benchmark's scratch file under $TMPDIR (or /tmp).
inline std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/pixtrel_bench_" + name;
}

// Binary PPM, rows top-down in R G B order.
inline void WritePpm(const TLinearBitmap& image, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.Width() << " " << image.Height() << "\n255\n";
  std::string row(static_cast<size_t>(image.Width()) * 3, '\0');
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* bgr = image.Row(y);
    for (int32_t x = 0; x < image.Width(); ++x)
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<char>(bgr[3 * x + 2 - c]);
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
}

// One memcpy of the image's buffer per iteration: the memory bound of a pass over the image.
inline void CopyImageLoop(benchmark::State& state, const TLinearBitmap& image) {
  std::vector<uint8_t> copy(static_cast<size_t>(image.Size()));
  for (auto _ : state) {
    std::memcpy(copy.data(), image.Pixels(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

}  // namespace pixtrel::bench
