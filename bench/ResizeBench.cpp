// Resizing a 4000 x 3000 Bgr24 image by each method on all cores, side by side with OpenCV's
// resize (INTER_AREA for halving and box reduction, INTER_LINEAR, INTER_LANCZOS4, INTER_CUBIC
// for the spline) and a plain memcpy of the image (the bandwidth bound of halving and box).
// Run: build/bench/ResizeBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "NoiseImage.h"
#include "image/LinearBitmap.h"
#include "processing/resize/BilinearResize.h"
#include "processing/resize/BoxDownsample.h"
#include "processing/resize/CubicSplineResample.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "processing/resize/HalveBitmap.h"
#include "processing/resize/ResizeTarget.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using pixtrel::bench::BM_Memcpy;
constexpr int32_t kWidth = pixtrel::bench::kNoiseWidth, kHeight = pixtrel::bench::kNoiseHeight;
const pixtrel::TLinearBitmap& Photo() { return pixtrel::bench::NoiseImage(); }

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: gamma x 10.
void BM_Halve_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap dest;
  for (auto _ : state) {
    pixtrel::HalveBitmap(Photo(), dest, state.range(0) / 10.0);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Halve_Pixtrel)->Arg(10)->Arg(22)->Unit(benchmark::kMillisecond)->UseRealTime();

template <void (*Block)(const pixtrel::TLinearBitmap&, pixtrel::TLinearBitmap&, double)>
void BM_Sized_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap dest;
  pixtrel::AllocateLike(Photo(), dest, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    Block(Photo(), dest, state.range(2) / 10.0);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Sized_Pixtrel<pixtrel::BoxDownsample>)
    ->Name("BM_Box_Pixtrel")
    ->Args({800, 600, 10})
    ->Args({800, 600, 22})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sized_Pixtrel<pixtrel::BilinearResize>)
    ->Name("BM_Bilinear_Pixtrel")
    ->Args({5000, 3750, 10})
    ->Args({5000, 3750, 22})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

template <const pixtrel::TLineResampler& (*Resampler)()>
void BM_Filtered_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap dest;
  for (auto _ : state) {
    pixtrel::FilteredResize(Photo(), static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                            state.range(2) / 10.0, dest, Resampler());
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Filtered_Pixtrel<pixtrel::Lanczos3Resampler>)
    ->Name("BM_Lanczos3_Pixtrel")
    ->Args({1333, 1000, 10})
    ->Args({1333, 1000, 22})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Filtered_Pixtrel<pixtrel::CubicSplineResampler>)
    ->Name("BM_Spline_Pixtrel")
    ->Args({6000, 4500, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
// Arguments: width, height, interpolation.
void BM_Resize_OpenCV(benchmark::State& state) {
  const pixtrel::TLinearBitmap& source = Photo();
  const cv::Mat in(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(source.Pixels()));
  cv::Mat out;
  const cv::Size size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    cv::resize(in, out, size, 0, 0, static_cast<int>(state.range(2)));
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Resize_OpenCV)
    ->Args({2000, 1500, cv::INTER_AREA})
    ->Args({800, 600, cv::INTER_AREA})
    ->Args({5000, 3750, cv::INTER_LINEAR})
    ->Args({1333, 1000, cv::INTER_LANCZOS4})
    ->Args({6000, 4500, cv::INTER_CUBIC})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
