// Adaptive noise reduction on a 4000 x 3000 Bgr24 image (the brightness plane, strength 10):
// the Gauss kernel with windows 5 and 15 and the pyramid with window 5, beside OpenCV's
// bilateralFilter with the same diameters (the nearest edge-preserving smoothing a user would
// pick; it filters all three channels). Arguments: method (0 pyramid, 1 Gauss), window, threads.
// Run: build/bench/AdaptiveFilterBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchImages.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

void BM_AdaptiveNoiseReduction_Pixtrel(benchmark::State& state) {
  const pixtrel::TLinearBitmap& source = pixtrel::bench::NoisePhoto();
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(2)));
  for (auto _ : state) {
    state.PauseTiming();
    pixtrel::TLinearBitmap image(source);
    state.ResumeTiming();
    pixtrel::AdaptiveNoiseReduction(image, static_cast<int32_t>(state.range(1)), 10, 0,
                                    static_cast<int32_t>(state.range(0)), false);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_AdaptiveNoiseReduction_Pixtrel)
    ->Args({1, 5, 2})
    ->Args({1, 15, 2})
    ->Args({0, 5, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
// Arguments: diameter, threads.
void BM_BilateralFilter_OpenCV(benchmark::State& state) {
  pixtrel::TLinearBitmap source = pixtrel::bench::NoisePhoto();
  cv::Mat in(pixtrel::bench::kPhotoHeight, pixtrel::bench::kPhotoWidth, CV_8UC3, source.Pixels(),
             source.BytesPerLine()),
      out;
  cv::setNumThreads(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    cv::bilateralFilter(in, out, static_cast<int>(state.range(0)), 20, 10);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_BilateralFilter_OpenCV)->Args({5, 2})->Args({15, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
