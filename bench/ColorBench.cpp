// Colour models on a 4096 x 3072 24-bit image: split into YCbCr planes and merge back, and the
// same through L*a*b*, ours against OpenCV's cvtColor there and back (interleaved, all cores; its
// Lab also linearises sRGB, so it does more work per pixel but the same job for a user).
// Run: build/bench/ColorBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchImages.h"
#include "image/LinearBitmap.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/Lab.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 4096, kHeight = 3072;

const pixtrel::TLinearBitmap& PhotoSizedImage() { return pixtrel::bench::SharedNoiseImage<kWidth, kHeight>(); }

void BM_YCbCrSplitMerge_Pixtrel(benchmark::State& state) {
  const pixtrel::TLinearBitmap& image = PhotoSizedImage();
  pixtrel::TLinearBitmap y, cb, cr, merged;
  for (auto _ : state) {
    pixtrel::SplitWithMatrix(image, y, cb, pixtrel::YCbCrFullMatrix, cr);
    pixtrel::MergeWithMatrix(y, cb, cr, pixtrel::InverseYCbCrFullMatrix(), merged);
    benchmark::DoNotOptimize(merged.Pixels());
  }
}
BENCHMARK(BM_YCbCrSplitMerge_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LabSplitMerge_Pixtrel(benchmark::State& state) {
  const pixtrel::TLinearBitmap& image = PhotoSizedImage();
  pixtrel::TLinearBitmap l, a, b, merged;
  for (auto _ : state) {
    pixtrel::SplitWithFunction(image, l, a, pixtrel::RGBToLab, b);
    pixtrel::MergeWithFunction(l, a, b, pixtrel::LabToRGB, merged);
    benchmark::DoNotOptimize(merged.Pixels());
  }
}
BENCHMARK(BM_LabSplitMerge_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
void RoundTripOpenCV(benchmark::State& state, int forward, int back) {
  pixtrel::TLinearBitmap image = PhotoSizedImage();
  cv::Mat in(kHeight, kWidth, CV_8UC3, image.Pixels()), converted, merged;
  for (auto _ : state) {
    cv::cvtColor(in, converted, forward);
    cv::cvtColor(converted, merged, back);
    benchmark::DoNotOptimize(merged.data);
  }
}
void BM_YCbCrSplitMerge_OpenCV(benchmark::State& state) {
  RoundTripOpenCV(state, cv::COLOR_BGR2YCrCb, cv::COLOR_YCrCb2BGR);
}
BENCHMARK(BM_YCbCrSplitMerge_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_LabSplitMerge_OpenCV(benchmark::State& state) { RoundTripOpenCV(state, cv::COLOR_BGR2Lab, cv::COLOR_Lab2BGR); }
BENCHMARK(BM_LabSplitMerge_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
