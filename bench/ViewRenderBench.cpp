// Repainting a document view: a 6000 x 4000 Bgr24 image into a 1600 x 1000 viewport at 1:4
// (fast sampling, averaged at gamma 1 and in linear light at gamma 2.2), at 1:16 and at 8:1, on
// all cores. Side by side, the same reductions of the same image with OpenCV's resize
// (INTER_AREA; INTER_NEAREST for the 8:1 blow-up of the visible part), libvips' shrink and
// QImage::scaled (SmoothTransformation; for 8:1 of the visible part).
// Run: build/bench/ViewRenderBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "BenchImages.h"
#include "app/view/LinearLightTable.h"
#include "app/view/ViewRenderer.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
// glib's headers use "signals" as a name, which Qt's headers define as a keyword: vips first.
#ifdef PIXTREL_HAVE_VIPS
#include <vips/vips.h>
#endif
#ifdef PIXTREL_HAVE_QT
#include <QImage>
#endif

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr int32_t kViewWidth = 1600, kViewHeight = 1000;

const pixtrel::TLinearBitmap& Photo() {
  static const pixtrel::TLinearBitmap image = pixtrel::bench::NoiseImage(kWidth, kHeight);
  return image;
}

// Copying the whole image once: reduced views read all of it, so this is the memory bound.
void BM_View_MemcpyBound(benchmark::State& state) { pixtrel::bench::CopyImageLoop(state, Photo()); }
BENCHMARK(BM_View_MemcpyBound)->Unit(benchmark::kMillisecond)->UseRealTime();

enum TMode : int64_t { kFast, kAverage, kLinearLight };

// Args: zoom, mode, threads (0: all cores; 1: one, which shows the whole CPU cost).
void BM_View_Pixtrel(benchmark::State& state) {
  const auto zoom = static_cast<int32_t>(state.range(0));
  const auto mode = static_cast<TMode>(state.range(1));
  std::optional<pixtrel::ProcessorCountOverride> oneThread;
  if (state.range(2) == 1) oneThread.emplace(1);
  pixtrel::TViewGeometry view;
  view.SetImageSize(kWidth, kHeight);
  view.SetClientSize(kViewWidth, kViewHeight);
  view.SetZoom(zoom);
  const pixtrel::TLinearLightTable table(2.2);
  const pixtrel::TRenderSettings settings{mode == kFast, mode == kLinearLight ? &table : nullptr};
  pixtrel::TLinearBitmap backBuffer;
  for (auto _ : state) {
    pixtrel::RenderView(Photo(), view, settings, backBuffer);
    benchmark::DoNotOptimize(backBuffer.Pixels());
  }
}
BENCHMARK(BM_View_Pixtrel)
    ->ArgNames({"zoom", "mode", "threads"})
    ->ArgsProduct({{-4}, {kFast, kAverage, kLinearLight}, {0, 1}})
    ->ArgsProduct({{-16}, {kFast, kAverage, kLinearLight}, {0, 1}})
    ->ArgsProduct({{8}, {kAverage}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
// Args: reduction k (the whole image to W/k x H/k), or a negative magnification -z (the visible
// 1600/z x 1000/z corner blown up to the viewport).
void BM_View_OpenCV(benchmark::State& state) {
  const pixtrel::TLinearBitmap& photo = Photo();
  const cv::Mat source(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(photo.Pixels()), photo.BytesPerLine());
  const auto factor = static_cast<int32_t>(state.range(0));
  cv::Mat result;
  for (auto _ : state) {
    if (factor > 0)
      cv::resize(source, result, cv::Size(kWidth / factor, kHeight / factor), 0, 0, cv::INTER_AREA);
    else
      cv::resize(source(cv::Rect(0, 0, kViewWidth / -factor, kViewHeight / -factor)), result,
                 cv::Size(kViewWidth, kViewHeight), 0, 0, cv::INTER_NEAREST);
    benchmark::DoNotOptimize(result.data);
  }
}
BENCHMARK(BM_View_OpenCV)->ArgName("k")->Arg(4)->Arg(16)->Arg(-8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef PIXTREL_HAVE_QT
void BM_View_QImageSmooth(benchmark::State& state) {
  const pixtrel::TLinearBitmap& photo = Photo();
  const QImage source(photo.Pixels(), kWidth, kHeight, photo.BytesPerLine(), QImage::Format_BGR888);
  const auto factor = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    QImage result =
        factor > 0 ? source.scaled(kWidth / factor, kHeight / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   : source.copy(0, 0, kViewWidth / -factor, kViewHeight / -factor)
                         .scaled(kViewWidth, kViewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(result.constBits());
  }
}
BENCHMARK(BM_View_QImageSmooth)->ArgName("k")->Arg(4)->Arg(16)->Arg(-8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef PIXTREL_HAVE_VIPS
// vips_shrink: box averaging by whole factors, the pixels of the result computed in full.
void BM_View_VipsShrink(benchmark::State& state) {
  static const bool started = VIPS_INIT("ViewRenderBench") == 0;
  if (!started) {
    state.SkipWithError("vips failed to start");
    return;
  }
  const pixtrel::TLinearBitmap& photo = Photo();
  const auto factor = static_cast<double>(state.range(0));
  for (auto _ : state) {
    VipsImage* source = vips_image_new_from_memory(photo.Pixels(), static_cast<size_t>(photo.Size()), kWidth, kHeight,
                                                   3, VIPS_FORMAT_UCHAR);
    VipsImage* shrunk = nullptr;
    size_t size = 0;
    void* pixels = nullptr;
    if (vips_shrink(source, &shrunk, factor, factor, nullptr) == 0) pixels = vips_image_write_to_memory(shrunk, &size);
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    if (shrunk != nullptr) g_object_unref(shrunk);
    g_object_unref(source);
  }
}
BENCHMARK(BM_View_VipsShrink)->ArgName("k")->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
