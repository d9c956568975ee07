// "Combine images" on two 4000 x 3000 24-bit images: the difference (image 1 minus image 2,
// clamped), the weighted mix by a per-pixel weight image, and the user formula (p1+p2)/2, beside
// OpenCV's absdiff and subtract (the same clamped difference), addWeighted (one weight for the
// whole image) and blendLinear (a weight per pixel, as ours, given as float maps). Process CPU
// time counts every core.
// Run: build/bench/CombineBench
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchImages.h"
#include "image/LinearBitmap.h"
#include "processing/combine/CombineImages.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using pixtrel::TCombineMode;
using pixtrel::TLinearBitmap;
using pixtrel::bench::kPhotoHeight;
using pixtrel::bench::kPhotoWidth;

const TLinearBitmap& First() { return pixtrel::bench::NoisePhoto(); }

// Another noise image: the first with every byte changed.
const TLinearBitmap& Second() {
  static const TLinearBitmap image = [] {
    TLinearBitmap second(First());
    for (int32_t y = 0; y < second.Height(); ++y) {
      uint8_t* row = second.Row(y);
      for (int32_t i = 0; i < second.Width() * 3; ++i) row[i] = static_cast<uint8_t>(row[i] * 7 + 91);
    }
    return second;
  }();
  return image;
}

const TLinearBitmap& Weights() {
  static const TLinearBitmap image =
      pixtrel::bench::NoiseImage(kPhotoWidth, kPhotoHeight, pixtrel::TPixelFormat::Indexed8);
  return image;
}

void Combine(benchmark::State& state, TCombineMode mode, pixtrel::TCombineChoices images, const char* formula = "") {
  pixtrel::TCombineRequest request{.mode = mode, .images = images, .expression = formula};
  for (auto _ : state) {
    pixtrel::TCombineResult result = pixtrel::CombineImages(request);
    benchmark::DoNotOptimize(result.image.Pixels());
  }
}

void BM_Difference_Pixtrel(benchmark::State& state) {
  Combine(state, TCombineMode::AddSubtract, {&First(), nullptr, &Second()});
}
BENCHMARK(BM_Difference_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Weighted_Pixtrel(benchmark::State& state) {
  Combine(state, TCombineMode::Weighted, {&First(), &Second(), &Weights()});
}
BENCHMARK(BM_Weighted_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_UserFormula_Pixtrel(benchmark::State& state) {
  Combine(state, TCombineMode::UserExpression, {&First(), &Second(), nullptr}, "(p1+p2)/2");
}
BENCHMARK(BM_UserFormula_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef PIXTREL_HAVE_OPENCV
cv::Mat MatOf(const TLinearBitmap& image) {
  return cv::Mat(image.Height(), image.Width(), image.PixelSize() == 3 ? CV_8UC3 : CV_8UC1,
                 const_cast<uint8_t*>(image.Pixels()), static_cast<size_t>(image.BytesPerLine()));
}

// Times Operation(result) with the result matrix kept between runs, as OpenCV users do.
template <typename Operation>
void RunOpenCV(benchmark::State& state, Operation operation) {
  cv::Mat result;
  for (auto _ : state) {
    operation(result);
    benchmark::DoNotOptimize(result.data);
  }
}

void BM_Difference_OpenCVAbsdiff(benchmark::State& state) {
  RunOpenCV(state, [](cv::Mat& result) { cv::absdiff(MatOf(First()), MatOf(Second()), result); });
}
BENCHMARK(BM_Difference_OpenCVAbsdiff)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Difference_OpenCVSubtract(benchmark::State& state) {
  RunOpenCV(state, [](cv::Mat& result) { cv::subtract(MatOf(First()), MatOf(Second()), result); });
}
BENCHMARK(BM_Difference_OpenCVSubtract)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Weighted_OpenCVAddWeighted(benchmark::State& state) {
  RunOpenCV(state, [](cv::Mat& result) { cv::addWeighted(MatOf(First()), 0.5, MatOf(Second()), 0.5, 0, result); });
}
BENCHMARK(BM_Weighted_OpenCVAddWeighted)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Weighted_OpenCVBlendLinear(benchmark::State& state) {
  cv::Mat second, first;
  MatOf(Weights()).convertTo(second, CV_32F, 1.0 / 255);
  cv::subtract(cv::Scalar(1.0), second, first);
  RunOpenCV(state, [&](cv::Mat& result) { cv::blendLinear(MatOf(First()), MatOf(Second()), first, second, result); });
}
BENCHMARK(BM_Weighted_OpenCVBlendLinear)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

}  // namespace

BENCHMARK_MAIN();
