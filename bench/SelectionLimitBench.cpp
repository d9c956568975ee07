// Limiting an effect to a selection: our whole path (feather the rectangle mask, blend the
// image before and after through it) against the same path in OpenCV (L1 distance transform,
// clamp at the feather, blendLinear with the mask as weights), on a 6000 x 4000 Bgr24 image with
// a 4000 x 3000 rectangle, feather 16, 64 and 254, on all cores.
// Run: build/bench/SelectionLimitBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/operations/handlers/SelectionLimiting.h"
#include "image/LinearBitmap.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr int32_t kLeft = 1000, kTop = 500, kRectWidth = 4000, kRectHeight = 3000;

struct TInputs {
  pixtrel::TLinearBitmap before{kWidth, kHeight, pixtrel::TPixelFormat::Bgr24};
  pixtrel::TLinearBitmap after{kWidth, kHeight, pixtrel::TPixelFormat::Bgr24};
  pixtrel::TLinearBitmap mask{kWidth, kHeight, pixtrel::TPixelFormat::Indexed8};
  TInputs() {
    for (int32_t i = 0; i < before.Size(); ++i) {
      before.Pixels()[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
      after.Pixels()[i] = static_cast<uint8_t>(255 - before.Pixels()[i]);
    }
    mask.Fill(0);
    for (int32_t y = kTop; y < kTop + kRectHeight; ++y)
      for (int32_t x = kLeft; x < kLeft + kRectWidth; ++x) mask.Row(y)[x] = 255;
  }
};

TInputs& Inputs() {
  static TInputs inputs;
  return inputs;
}

void BM_LimitToSelection_Pixtrel(benchmark::State& state) {
  TInputs& in = Inputs();
  const int32_t feather = static_cast<int32_t>(state.range(0));
  pixtrel::TLinearBitmap image;
  for (auto _ : state) {
    state.PauseTiming();
    image = in.after;
    state.ResumeTiming();
    pixtrel::LimitToSelection(in.before, image, in.mask, feather);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
BENCHMARK(BM_LimitToSelection_Pixtrel)->Arg(16)->Arg(64)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
void BM_LimitToSelection_OpenCV(benchmark::State& state) {
  TInputs& in = Inputs();
  const int feather = static_cast<int>(state.range(0));
  cv::Mat before(kHeight, kWidth, CV_8UC3, in.before.Pixels());
  cv::Mat after(kHeight, kWidth, CV_8UC3, in.after.Pixels());
  cv::Mat mask(kHeight, kWidth, CV_8UC1, in.mask.Pixels());
  cv::Mat distance, weightAfter, weightBefore, result;
  for (auto _ : state) {
    cv::distanceTransform(mask, distance, cv::DIST_L1, cv::DIST_MASK_3, CV_32F);
    // Weight of After: distance / (feather + 1) inside the soft edge, 1 beyond it.
    cv::min(distance * (1.0 / (feather + 1)), 1.0, weightAfter);
    cv::subtract(1.0, weightAfter, weightBefore);
    cv::blendLinear(before, after, weightBefore, weightAfter, result);
    benchmark::DoNotOptimize(result.data);
  }
}
BENCHMARK(BM_LimitToSelection_OpenCV)->Arg(16)->Arg(64)->Arg(254)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
