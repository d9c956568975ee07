// Resizing a 4000 x 3000 Bgr24 image by each method on all cores, side by side with OpenCV's
// resize (INTER_AREA for halving and box reduction, INTER_LINEAR, INTER_LANCZOS4, INTER_CUBIC
// for the spline), libvips' vips_resize (linear, lanczos3 and cubic kernels) and a plain memcpy
// of the image (the bandwidth bound of halving and box). Enlargement by the Wiener methods
// starts from a 1000 x 750 image (its doubled double-precision maps would not fit the 4000 x
// 3000 one twice over) and is set beside OpenCV's cubic and Lanczos enlargement to the same size.
// Run: build/bench/ResizeBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchImages.h"
#include "image/LinearBitmap.h"
#include "processing/resize/BilinearResize.h"
#include "processing/resize/BoxDownsample.h"
#include "processing/resize/CubicSplineResample.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "processing/resize/HalveBitmap.h"
#include "processing/resize/ResizeTarget.h"
#include "processing/resize/WienerEnlarge.h"

#ifdef PIXTREL_HAVE_VIPS
#include <vips/vips.h>

#include "VipsResult.h"
#endif
#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = pixtrel::bench::kPhotoWidth, kHeight = pixtrel::bench::kPhotoHeight;

const pixtrel::TLinearBitmap& Photo() { return pixtrel::bench::NoisePhoto(); }

void BM_Memcpy(benchmark::State& state) { pixtrel::bench::CopyImageLoop(state, Photo()); }

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: gamma x 10.
void BM_Halve_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap dest;
  for (auto _ : state) {
    pixtrel::HalveBitmap(Photo(), dest, state.range(0) / 10.0);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Halve_Pixtrel)->Arg(10)->Arg(22)->Unit(benchmark::kMillisecond)->UseRealTime();

template <void (*Block)(const pixtrel::TLinearBitmap&, pixtrel::TLinearBitmap&, double)>
void BM_Sized_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap dest;
  pixtrel::AllocateLike(Photo(), dest, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    Block(Photo(), dest, state.range(2) / 10.0);
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Sized_Pixtrel<pixtrel::BoxDownsample>)
    ->Name("BM_Box_Pixtrel")
    ->Args({800, 600, 10})
    ->Args({800, 600, 22})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sized_Pixtrel<pixtrel::BilinearResize>)
    ->Name("BM_Bilinear_Pixtrel")
    ->Args({5000, 3750, 10})
    ->Args({5000, 3750, 22})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// The pixel-at-a-time rows the vector rows replaced, for the ratio between them.
BENCHMARK(BM_Sized_Pixtrel<pixtrel::BilinearResizeScalar>)
    ->Name("BM_BilinearScalar_Pixtrel")
    ->Args({5000, 3750, 10})
    ->Args({5000, 3750, 22})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

template <const pixtrel::TLineResampler& (*Resampler)()>
void BM_Filtered_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap dest;
  for (auto _ : state) {
    pixtrel::FilteredResize(Photo(), static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                            state.range(2) / 10.0, dest, Resampler());
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_Filtered_Pixtrel<pixtrel::Lanczos3Resampler>)
    ->Name("BM_Lanczos3_Pixtrel")
    ->Args({1333, 1000, 10})
    ->Args({1333, 1000, 22})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Filtered_Pixtrel<pixtrel::CubicSplineResampler>)
    ->Name("BM_Spline_Pixtrel")
    ->Args({6000, 4500, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int32_t kSmallWidth = 1000, kSmallHeight = 750;

const pixtrel::TLinearBitmap& SmallPhoto() {
  static const pixtrel::TLinearBitmap image = pixtrel::bench::NoiseImage(kSmallWidth, kSmallHeight);
  return image;
}

// Arguments: width, height, order M.
void BM_WienerEnlarge_Pixtrel(benchmark::State& state) {
  pixtrel::TLinearBitmap dest;
  for (auto _ : state) {
    pixtrel::WienerEnlarge(SmallPhoto(), static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                           2.2, dest, static_cast<int32_t>(state.range(2)));
    benchmark::DoNotOptimize(dest.Pixels());
  }
}
BENCHMARK(BM_WienerEnlarge_Pixtrel)
    ->Args({2000, 1500, 4})
    ->Args({2000, 1500, 6})
    ->Args({1500, 1125, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
// cv::resize of Source to range(0) x range(1) with interpolation range(2).
void ResizeLoopOpenCV(benchmark::State& state, const pixtrel::TLinearBitmap& source) {
  const cv::Mat in(source.Height(), source.Width(), CV_8UC3, const_cast<uint8_t*>(source.Pixels()));
  cv::Mat out;
  const cv::Size size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    cv::resize(in, out, size, 0, 0, static_cast<int>(state.range(2)));
    benchmark::DoNotOptimize(out.data);
  }
}

// Arguments: width, height, interpolation; from the 1000 x 750 image.
void BM_Enlarge_OpenCV(benchmark::State& state) { ResizeLoopOpenCV(state, SmallPhoto()); }
BENCHMARK(BM_Enlarge_OpenCV)
    ->Args({2000, 1500, cv::INTER_CUBIC})
    ->Args({2000, 1500, cv::INTER_LANCZOS4})
    ->Args({1500, 1125, cv::INTER_CUBIC})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: width, height, interpolation.
void BM_Resize_OpenCV(benchmark::State& state) { ResizeLoopOpenCV(state, Photo()); }
BENCHMARK(BM_Resize_OpenCV)
    ->Args({2000, 1500, cv::INTER_AREA})
    ->Args({800, 600, cv::INTER_AREA})
    ->Args({5000, 3750, cv::INTER_LINEAR})
    ->Args({1333, 1000, cv::INTER_LANCZOS4})
    ->Args({6000, 4500, cv::INTER_CUBIC})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
#endif

#ifdef PIXTREL_HAVE_VIPS
// Arguments: width, height, kernel (VipsKernel). The result is written to memory, which makes
// libvips compute every pixel; its thread pool is held to the two cores.
void BM_Resize_Vips(benchmark::State& state) {
  static const bool started = [] {
    if (VIPS_INIT("ResizeBench") != 0) return false;
    vips_concurrency_set(2);
    vips_cache_set_max(0);
    return true;
  }();
  if (!started) {
    state.SkipWithError("libvips did not start");
    return;
  }
  const pixtrel::TLinearBitmap& source = Photo();
  const double scale = static_cast<double>(state.range(0)) / kWidth;
  const double vscale = static_cast<double>(state.range(1)) / kHeight;
  for (auto _ : state) {
    VipsImage* in = vips_image_new_from_memory(source.Pixels(), static_cast<size_t>(source.Size()), kWidth, kHeight, 3,
                                               VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (vips_resize(in, &out, scale, "vscale", vscale, "kernel", static_cast<VipsKernel>(state.range(2)), nullptr) !=
        0) {
      g_object_unref(in);
      state.SkipWithError("vips_resize failed");
      return;
    }
    pixtrel::bench::ComputeAndRelease(out, in);
  }
}
BENCHMARK(BM_Resize_Vips)
    ->Args({2000, 1500, VIPS_KERNEL_LINEAR})
    ->Args({800, 600, VIPS_KERNEL_LINEAR})
    ->Args({5000, 3750, VIPS_KERNEL_LINEAR})
    ->Args({1333, 1000, VIPS_KERNEL_LANCZOS3})
    ->Args({6000, 4500, VIPS_KERNEL_CUBIC})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
