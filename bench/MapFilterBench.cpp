// Map filters: the recursive smoothing of a 4096 x 4096 double map at three strengths (its cost
// should not depend on the strength) against OpenCV's GaussianBlur and libvips' gaussblur of
// similar widths, and the
// Wiener doubling of a 1024 x 1024 double map against OpenCV's cubic and Lanczos resize to
// 2048 x 2048. All on every core.
// Run: build/bench/MapFilterBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "maps/FloatMap.h"
#include "maps/filters/RecursiveFilters.h"
#include "maps/interpolation/WienerDouble.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef PIXTREL_HAVE_VIPS
#include <vips/vips.h>

#include "VipsResult.h"
#endif

namespace {

// A photo-like map: smooth gradients, a few edges and fine noise.
pixtrel::TFloatMap TestMap(int32_t side) {
  pixtrel::TFloatMap map(side, side);
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      map.ElementAt(x, y) = 100 * std::sin(x / 37.0) * std::cos(y / 53.0) + ((x / 97 + y / 61) % 2) * 60 +
                            static_cast<double>((x * 2654435761u + y * 40503u) >> 28);
  return map;
}

const pixtrel::TFloatMap& LargeMap() {
  static const pixtrel::TFloatMap map = TestMap(4096);
  return map;
}

void BM_Smooth_Pixtrel(benchmark::State& state) {
  pixtrel::TFloatMap map = LargeMap();
  for (auto _ : state) {
    pixtrel::Smooth(map, 0, static_cast<double>(state.range(0)));
    benchmark::DoNotOptimize(map.Elements());
  }
}
BENCHMARK(BM_Smooth_Pixtrel)->Arg(1)->Arg(20)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
// The smoothing of strength X spreads like a Gaussian of sigma sqrt(2 beta (1 + beta)), beta = X / 4:
// about 0.8, 7.7 and 142 for X = 1, 20, 400. Sigma 32 stands in for the last one: a Gaussian of
// sigma 142 needs an 850-tap kernel and says nothing more than that it grows with the width.
void BM_Smooth_OpenCVGaussianBlur(benchmark::State& state) {
  pixtrel::TFloatMap map = LargeMap();
  cv::Mat in(4096, 4096, CV_64F, map.Elements()), out;
  const double sigma = static_cast<double>(state.range(0));
  for (auto _ : state) {
    cv::GaussianBlur(in, out, cv::Size(0, 0), sigma);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Smooth_OpenCVGaussianBlur)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef PIXTREL_HAVE_VIPS
// Full precision on doubles, the whole result written to memory so that nothing stays lazy.
void BM_Smooth_VipsGaussblur(benchmark::State& state) {
  static const bool started = VIPS_INIT("MapFilterBench") == 0;
  if (!started) {
    state.SkipWithError("libvips did not start");
    return;
  }
  pixtrel::TFloatMap map = LargeMap();
  const double sigma = static_cast<double>(state.range(0));
  for (auto _ : state) {
    VipsImage* in = vips_image_new_from_memory(map.Elements(), static_cast<size_t>(map.Count()) * sizeof(double), 4096,
                                               4096, 1, VIPS_FORMAT_DOUBLE);
    VipsImage* out = nullptr;
    if (in == nullptr || vips_gaussblur(in, &out, sigma, "precision", VIPS_PRECISION_FLOAT, nullptr) != 0) {
      state.SkipWithError(vips_error_buffer());
      if (in != nullptr) g_object_unref(in);
      return;
    }
    pixtrel::bench::ComputeAndRelease(out, in);
  }
}
BENCHMARK(BM_Smooth_VipsGaussblur)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

const pixtrel::TFloatMap& MediumMap() {
  static const pixtrel::TFloatMap map = TestMap(1024);
  return map;
}

void BM_WienerDouble_Pixtrel(benchmark::State& state) {
  pixtrel::TFloatMap source = MediumMap(), dest;
  for (auto _ : state) {
    pixtrel::WienerDouble(source, 4, &dest);
    benchmark::DoNotOptimize(dest.Elements());
  }
}
BENCHMARK(BM_WienerDouble_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
void BM_Double_OpenCVResize(benchmark::State& state) {
  pixtrel::TFloatMap source = MediumMap();
  cv::Mat in(1024, 1024, CV_64F, source.Elements()), out;
  for (auto _ : state) {
    cv::resize(in, out, cv::Size(2048, 2048), 0, 0, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_Double_OpenCVResize)
    ->Arg(cv::INTER_CUBIC)
    ->Arg(cv::INTER_LANCZOS4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace
BENCHMARK_MAIN();
