// The median filter on a 4000 x 3000 Bgr24 image, windows 5 x 5 and 15 x 15, ours against
// OpenCV's medianBlur (the same interior result; the borders differ), on 1 and on 2 threads
// (arguments: window, threads).
// Run: build/bench/MedianBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchImages.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/filters/MedianFilter.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

const pixtrel::TLinearBitmap& NoiseImage() { return pixtrel::bench::SharedNoiseImage<kWidth, kHeight>(); }

void BM_Median_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap source = NoiseImage(), dest;
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    pixtrel::MedianFilter(source, static_cast<int32_t>(state.range(0)), &dest);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Median_Pixtrel)->ArgsProduct({{5, 15}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
void BM_Median_OpenCV(benchmark::State& state) {
  pixtrel::TLinearBitmap source = NoiseImage();
  cv::Mat in(kHeight, kWidth, CV_8UC3, source.Pixels(), source.BytesPerLine()), out;
  cv::setNumThreads(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    cv::medianBlur(in, out, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Median_OpenCV)->ArgsProduct({{5, 15}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
