// Exact turns and rotation of a 4000 x 3000 Bgr24 image on all cores: ours against a plain
// memcpy of the image (the bandwidth bound) and OpenCV's flip, rotate and warpAffine (bilinear,
// constant border).
// Run: build/bench/GeometryBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "BenchImages.h"
#include "image/LinearBitmap.h"
#include "processing/geometry/BitmapRotate.h"
#include "processing/geometry/QuarterTurns.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = pixtrel::bench::kPhotoWidth, kHeight = pixtrel::bench::kPhotoHeight;
constexpr double kAngle = 13 * std::numbers::pi / 180;

const pixtrel::TLinearBitmap& Photo() { return pixtrel::bench::NoisePhoto(); }

void BM_Memcpy(benchmark::State& state) { pixtrel::bench::CopyImageLoop(state, Photo()); }
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

template <void (*Turn)(pixtrel::TLinearBitmap&)>
void BM_Turn_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap image = Photo();
  for (auto _ : state) {
    Turn(image);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_Turn_Pixtrel<pixtrel::FlipBitmap>)->Name("BM_Flip_Pixtrel")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Turn_Pixtrel<pixtrel::MirrorBitmap>)
    ->Name("BM_Mirror_Pixtrel")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Turn_Pixtrel<pixtrel::Rotate180>)
    ->Name("BM_Rotate180_Pixtrel")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Turn_Pixtrel<pixtrel::RotateRight90>)
    ->Name("BM_RotateRight90_Pixtrel")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Rotate13_Pixtrel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pixtrel::TLinearBitmap image = Photo();
    state.ResumeTiming();
    pixtrel::RotateBitmap(image, 0, 1, kAngle);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_Rotate13_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate13Gamma_Pixtrel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pixtrel::TLinearBitmap image = Photo();
    state.ResumeTiming();
    pixtrel::RotateBitmap(image, 0, 2.2, kAngle);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_Rotate13Gamma_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
cv::Mat PhotoMat() {
  const pixtrel::TLinearBitmap& source = Photo();
  return cv::Mat(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(source.Pixels()));
}

void BM_Flip_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  cv::Mat out;
  for (auto _ : state) {
    cv::flip(in, out, 0);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Flip_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mirror_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  cv::Mat out;
  for (auto _ : state) {
    cv::flip(in, out, 1);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Mirror_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateRight90_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  cv::Mat out;
  for (auto _ : state) {
    cv::rotate(in, out, cv::ROTATE_90_CLOCKWISE);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_RotateRight90_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate13_OpenCV(benchmark::State& state) {
  const cv::Mat in = PhotoMat();
  const pixtrel::TRotatedSize size = pixtrel::RotatedSize(kWidth, kHeight, kAngle);
  cv::Mat matrix = cv::getRotationMatrix2D(cv::Point2f(kWidth / 2, kHeight / 2), 13, 1);
  matrix.at<double>(0, 2) += size.width / 2 - kWidth / 2;
  matrix.at<double>(1, 2) += size.height / 2 - kHeight / 2;
  cv::Mat out;
  for (auto _ : state) {
    cv::warpAffine(in, out, matrix, cv::Size(size.width, size.height), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Rotate13_OpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
