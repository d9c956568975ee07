// Lens distortion correction of a 24 MP (6000 x 4000) Bgr24 image on all cores: ours (the radial
// model's sample positions per row, fixed-point bilinear in 1/256 steps) against OpenCV's
// undistort (bilinear) with the same model: the focal length is the image diagonal, so OpenCV's
// normalised radius is ours, and k1 is our strength (to first order the same correction).
// Run: build/bench/LensBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchImages.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/lens/LensCorrection.h"

#ifdef PIXTREL_HAVE_OPENCV_CALIB3D
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr double kStrength = -0.1;  // a moderate barrel correction

const pixtrel::TLinearBitmap& Photo() { return pixtrel::bench::SharedNoiseImage<kWidth, kHeight>(); }

void BM_LensCorrection_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap result;
  const pixtrel::TLensParameters parameters{.red = kStrength, .green = kStrength, .blue = kStrength};
  for (auto _ : state) {
    pixtrel::CorrectLensDistortion(Photo(), result, parameters);
    benchmark::DoNotOptimize(result.Pixels());
  }
}
BENCHMARK(BM_LensCorrection_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Three strengths: each plane its own positions.
void BM_LensCorrectionPerPlane_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap result;
  const pixtrel::TLensParameters parameters{.red = kStrength * 1.01, .green = kStrength, .blue = kStrength * 0.99};
  for (auto _ : state) {
    pixtrel::CorrectLensDistortion(Photo(), result, parameters);
    benchmark::DoNotOptimize(result.Pixels());
  }
}
BENCHMARK(BM_LensCorrectionPerPlane_Pixtrel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV_CALIB3D
void BM_Undistort_OpenCV(benchmark::State& state) {
  cv::setNumThreads(pixtrel::WorkerThreadCount(1, 16));
  const pixtrel::TLinearBitmap& photo = Photo();
  const cv::Mat source(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(photo.Row(0)),
                       static_cast<size_t>(photo.BytesPerLine()));
  const double focal = std::sqrt(double(kWidth) * kWidth + double(kHeight) * kHeight);
  const cv::Matx33d camera(focal, 0, kWidth / 2.0, 0, focal, kHeight / 2.0, 0, 0, 1);
  const cv::Vec4d coefficients(kStrength, 0, 0, 0);
  cv::Mat result;
  for (auto _ : state) {
    cv::undistort(source, result, camera, coefficients);
    benchmark::DoNotOptimize(result.data);
  }
}
BENCHMARK(BM_Undistort_OpenCV)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
