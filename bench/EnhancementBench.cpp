// Local histogram equalisation (window 11) and the out of focus blur (sizes 50 and 200, focus at
// 70 %, depth 30 % of the height) on a 4000 x 3000 Bgr24 image, on 1 and 2 threads, beside what a
// user would otherwise reach for: OpenCV's CLAHE per colour plane (tiles with interpolation, not
// a window per pixel) and OpenCV's GaussianBlur with the focus blur's full-amount width
// (sigma = S / (2 sqrt 2), 2 S - 1 taps) over the whole image.
// Run: build/bench/EnhancementBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BenchImages.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/filters/LocalHistogramEqualization.h"
#include "processing/manipulation/FocusBlur.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using pixtrel::bench::kPhotoHeight;
using pixtrel::bench::kPhotoWidth;
using pixtrel::bench::NoisePhoto;

void BM_LocalHistogramEqualization_Pixtrel(benchmark::State& state) {
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    pixtrel::TLinearBitmap image = NoisePhoto();
    pixtrel::LocalHistogramEqualization(image, 11);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_LocalHistogramEqualization_Pixtrel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FocusBlur_Pixtrel(benchmark::State& state) {
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(1)));
  const pixtrel::TLinearBitmap& source = NoisePhoto();
  pixtrel::TLinearBitmap dest;
  for (auto _ : state) {
    pixtrel::TFocusBlurFilter filter;
    filter.SetSource(&source);
    filter.SetDest(&dest);
    filter.SetSize(static_cast<float>(state.range(0)));
    filter.SetFocusRow(std::round(0.7f * kPhotoHeight));
    filter.SetDepthRows(std::round(0.3f * kPhotoHeight));
    filter.Execute();
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_FocusBlur_Pixtrel)->ArgsProduct({{50, 200}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
cv::Mat PhotoMat() {
  const pixtrel::TLinearBitmap& source = NoisePhoto();
  return cv::Mat(kPhotoHeight, kPhotoWidth, CV_8UC3, const_cast<uint8_t*>(source.Pixels()), source.BytesPerLine());
}

void BM_LocalHistogramEqualization_OpenCVClahe(benchmark::State& state) {
  cv::setNumThreads(static_cast<int>(state.range(0)));
  const cv::Mat in = PhotoMat();
  cv::Ptr<cv::CLAHE> clahe = cv::createCLAHE(40.0, cv::Size(kPhotoWidth / 11, kPhotoHeight / 11));
  for (auto _ : state) {
    std::vector<cv::Mat> planes;
    cv::split(in, planes);
    for (cv::Mat& plane : planes) clahe->apply(plane, plane);
    cv::Mat out;
    cv::merge(planes, out);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_LocalHistogramEqualization_OpenCVClahe)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FocusBlur_OpenCVGaussianBlur(benchmark::State& state) {
  cv::setNumThreads(static_cast<int>(state.range(1)));
  const cv::Mat in = PhotoMat();
  const int size = static_cast<int>(state.range(0));
  const double sigma = size / (2 * std::sqrt(2.0));
  for (auto _ : state) {
    cv::Mat out;
    cv::GaussianBlur(in, out, cv::Size(2 * size - 1, 2 * size - 1), sigma, sigma, cv::BORDER_REFLECT);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_FocusBlur_OpenCVGaussianBlur)
    ->ArgsProduct({{50, 200}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
