// The integer correlation engine and the Gauss blur on a 4000 x 3000 Bgr24 image, ours against
// OpenCV's filter2D (same kernel; the borders differ) and GaussianBlur (the same Gaussian: our
// exp(-(d/p)^2) is sigma = p / sqrt 2, over ceil(2.5 p) made odd taps), on 1 and on 2 threads.
// Arguments: kernel size or p, threads.
// Run: build/bench/SpatialFilterBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "BenchImages.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "maps/filters/MapLines.h"
#include "processing/filters/FilterBitmap.h"
#include "processing/filters/KernelExpressionFilter.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

const pixtrel::TLinearBitmap& NoiseImage() { return pixtrel::bench::SharedNoiseImage<kWidth, kHeight>(); }

// A size x size kernel of small integers, centre heavy, summing to a positive value.
pixtrel::TIntegerKernel TestKernel(int32_t size) {
  pixtrel::TIntegerKernel kernel{{}, size, size, size / 2, size / 2};
  for (int32_t i = 0; i < size * size; ++i)
    kernel.Coefficients.push_back(i == size * size / 2 ? 4 * size : (i % 5) - 2);
  return kernel;
}

void BM_Correlation_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap source = NoiseImage(), dest;
  const pixtrel::TIntegerKernel kernel = TestKernel(static_cast<int32_t>(state.range(0)));
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    pixtrel::FilterBitmap(source, kernel, &dest, pixtrel::kFilterAllChannels, 0, 1.0 / 16);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Correlation_Pixtrel)->ArgsProduct({{3, 7}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GaussBlur_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap source = NoiseImage(), dest;
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    pixtrel::GaussBlur(source, pixtrel::kBothDirections, &dest, static_cast<double>(state.range(0)));
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_GaussBlur_Pixtrel)->ArgsProduct({{5}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
void BM_Correlation_OpenCV(benchmark::State& state) {
  pixtrel::TLinearBitmap source = NoiseImage();
  const int32_t size = static_cast<int32_t>(state.range(0));
  const pixtrel::TIntegerKernel kernel = TestKernel(size);
  cv::Mat weights(size, size, CV_32F);
  for (int32_t i = 0; i < size * size; ++i) weights.at<float>(i / size, i % size) = kernel.Coefficients[i] / 16.0f;
  cv::Mat in(kHeight, kWidth, CV_8UC3, source.Pixels(), source.BytesPerLine()), out;
  cv::setNumThreads(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    cv::filter2D(in, out, -1, weights);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Correlation_OpenCV)->ArgsProduct({{3, 7}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GaussBlur_OpenCV(benchmark::State& state) {
  pixtrel::TLinearBitmap source = NoiseImage();
  const double p = static_cast<double>(state.range(0));
  const int taps = static_cast<int>(std::ceil(2.5 * p)) | 1;
  cv::Mat in(kHeight, kWidth, CV_8UC3, source.Pixels(), source.BytesPerLine()), out;
  cv::setNumThreads(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    cv::GaussianBlur(in, out, cv::Size(taps, taps), p / std::sqrt(2.0));
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_GaussBlur_OpenCV)->ArgsProduct({{5}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
