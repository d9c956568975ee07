// Hole filling: texture synthesis by best match (the image searched through its blocks) against
// OpenCV's inpainting (Telea and Navier-Stokes) on a 200 x 200 hole in a 2000 x 1500 photo-like
// image, in time and in the PSNR of the filled hole against what was there.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchImages.h"
#include "image/LinearBitmap.h"
#include "processing/texture/TextureSynthesis.h"

#if PIXTREL_HAVE_OPENCV_PHOTO
#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>
#endif

namespace pixtrel::bench {
namespace {

// The hole is 200 x 200 pixels, centred: left (2000 - 200) / 2 = 900 and top (1500 - 200) / 2 =
// 650, so it covers x 900..1099 and y 650..849.
constexpr int32_t kWidth = 2000, kHeight = 1500, kHole = 200;
constexpr int32_t kHoleLeft = (kWidth - kHole) / 2, kHoleTop = (kHeight - kHole) / 2;

// Built once on first call: copies the top-left 2000 x 1500 area of PhotoLikeImage row by row, 3
// bytes per Bgr24 pixel, so the two images' row lengths need not match.
const TLinearBitmap& Photo() {
  static const TLinearBitmap photo = [] {
    TLinearBitmap crop(kWidth, kHeight, TPixelFormat::Bgr24);
    const TLinearBitmap& large = PhotoLikeImage();
    for (int32_t y = 0; y < kHeight; ++y) std::memcpy(crop.Row(y), large.Row(y), static_cast<size_t>(kWidth) * 3);
    return crop;
  }();
  return photo;
}

// Bounds are half-open, matching the loops in HoledPhoto and HolePsnr.
bool InHole(int32_t x, int32_t y) {
  return x >= kHoleLeft && x < kHoleLeft + kHole && y >= kHoleTop && y < kHoleTop + kHole;
}

// The photo with the hole blacked out, so no method can read what was there.
TLinearBitmap HoledPhoto() {
  TLinearBitmap image = Photo();
  for (int32_t y = kHoleTop; y < kHoleTop + kHole; ++y)
    std::memset(image.Row(y) + static_cast<ptrdiff_t>(kHoleLeft) * 3, 0, static_cast<size_t>(kHole) * 3);
  return image;
}

// Takes a row accessor so one routine scores both TLinearBitmap and cv::Mat results, over the
// hole's bytes only: 3 x 200 x 200 = 120000 samples; an exact fill would divide by zero, so it
// reports 99 dB instead.
double HolePsnr(const uint8_t* (*row)(const void*, int32_t), const void* result) {
  double squares = 0;
  for (int32_t y = kHoleTop; y < kHoleTop + kHole; ++y) {
    const uint8_t* filled = row(result, y);
    const uint8_t* original = Photo().Row(y);
    for (int32_t i = kHoleLeft * 3; i < (kHoleLeft + kHole) * 3; ++i) {
      const double difference = filled[i] - original[i];
      squares += difference * difference;
    }
  }
  const double samples = 3.0 * kHole * kHole;
  return squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * samples / squares);
}

// Each iteration rebuilds the holed image and its mask outside the timing, because synthesis
// writes into result; the mask is 0 inside the hole and 255 elsewhere.
void BM_HoleFill_TextureSynthesis(benchmark::State& state) {
  const auto texelSize = static_cast<int32_t>(state.range(0));
  TLinearBitmap result;
  for (auto _ : state) {
    state.PauseTiming();
    result = HoledPhoto();
    TLinearBitmap mask(kWidth, kHeight, TPixelFormat::Indexed8);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) mask.Row(y)[x] = InHole(x, y) ? 0 : 255;
    state.ResumeTiming();
    SynthesizeTexture(result, mask, {.Method = TTextureMethod::BlockMatch, .TexelSize = texelSize});
  }
  // Scores the result of the last iteration, which with Iterations(1) is the only one.
  state.counters["psnr_hole_dB"] =
      HolePsnr([](const void* image, int32_t y) { return static_cast<const TLinearBitmap*>(image)->Row(y); }, &result);
}
BENCHMARK(BM_HoleFill_TextureSynthesis)
    ->ArgName("texel")
    ->Arg(9)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();

#if PIXTREL_HAVE_OPENCV_PHOTO
// Argument 0 picks Telea and 1 Navier-Stokes; the holed rows are copied into a contiguous Mat, and
// here the mask marks the hole with 255, the reverse of the synthesis mask.
void BM_HoleFill_OpenCVInpaint(benchmark::State& state) {
  const int flags = state.range(0) == 0 ? cv::INPAINT_TELEA : cv::INPAINT_NS;
  const TLinearBitmap holed = HoledPhoto();
  cv::Mat source(kHeight, kWidth, CV_8UC3);
  for (int32_t y = 0; y < kHeight; ++y) std::memcpy(source.ptr(y), holed.Row(y), static_cast<size_t>(kWidth) * 3);
  cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(0));
  mask(cv::Rect(kHoleLeft, kHoleTop, kHole, kHole)).setTo(255);
  cv::Mat result;
  // Only inpaint is timed, with radius 3; source and mask are built once, outside the loop.
  for (auto _ : state) cv::inpaint(source, mask, result, 3, flags);
  state.counters["psnr_hole_dB"] =
      HolePsnr([](const void* image,
                  int32_t y) { return static_cast<const uint8_t*>(static_cast<const cv::Mat*>(image)->ptr(y)); },
               &result);
}
BENCHMARK(BM_HoleFill_OpenCVInpaint)
    ->ArgName("ns")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();
#endif

}  // namespace
}  // namespace pixtrel::bench

BENCHMARK_MAIN();
