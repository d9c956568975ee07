// Erosion with the 3 x 3 cross on a 4096 x 4096 8-bit image, ours against OpenCV's erode (cross
// kernel, constant border at the neutral value, so the same result) on all cores; and the
// skeleton of a 1024 x 1024 disc of radius 400 (ours only).
// Run: build/bench/MorphologyBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchImages.h"
#include "image/LinearBitmap.h"
#include "processing/morphology/GrayMorphology.h"
#include "processing/morphology/Skeleton.h"
#include "processing/morphology/StructuringElement.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kSide = 4096;

// The 4096 x 4096 8-bit noise image is built on the first call only and then shared, so making it
// stays out of every timed loop.
const pixtrel::TLinearBitmap& NoiseImage() {
  static const pixtrel::TLinearBitmap image = pixtrel::bench::NoiseImage(kSide, kSide, pixtrel::TPixelFormat::Indexed8);
  return image;
}

void BM_ErodeCross_Pixtrel(benchmark::State& state) {
  // A local copy, because the shared image is const while Erode takes its source by non-const
  // reference.
  pixtrel::TLinearBitmap source = NoiseImage(), dest;
  const pixtrel::TLinearBitmap cross = pixtrel::CrossElement(255);
  for (auto _ : state) {
    pixtrel::Erode(source, cross, 1, &dest, 1);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_ErodeCross_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
void BM_ErodeCross_OpenCV(benchmark::State& state) {
  pixtrel::TLinearBitmap source = NoiseImage();
  // The Mat wraps the copy's pixels without copying them; with no step given, OpenCV takes each
  // row to be kSide bytes long.
  cv::Mat in(kSide, kSide, CV_8UC1, source.Pixels()), out;
  const cv::Mat cross = cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3));
  for (auto _ : state) {
    // Anchor (1, 1) is the centre of the 3 x 3 cross, and morphologyDefaultBorderValue makes
    // pixels outside the image neutral for erosion, so borders match ours.
    cv::erode(in, out, cross, cv::Point(1, 1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_ErodeCross_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_SkeletonDisc_Pixtrel(benchmark::State& state) {
  constexpr int32_t kDiscSide = 1024, kRadius = 400;
  // The disc is centred at (512, 512): pixel (912, 512) has dx = 400, 400 * 400 <= 160000, so it
  // is set to 255, while (913, 512) stays 0.
  pixtrel::TLinearBitmap disc(kDiscSide, kDiscSide, pixtrel::TPixelFormat::Indexed8), dest;
  for (int32_t y = 0; y < kDiscSide; ++y)
    for (int32_t x = 0; x < kDiscSide; ++x) {
      const int32_t dx = x - kDiscSide / 2, dy = y - kDiscSide / 2;
      disc.Row(y)[x] = dx * dx + dy * dy <= kRadius * kRadius ? 255 : 0;
    }
  const pixtrel::TLinearBitmap cross = pixtrel::CrossElement(255);
  for (auto _ : state) {
    pixtrel::Skeletonize(disc, cross, 1, &dest, 1);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_SkeletonDisc_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
