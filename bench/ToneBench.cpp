// Point operations on a 4096 x 3072 24-bit image, which only move memory: an all-bytes lookup
// table ours (from a source image into a target, and in place) against OpenCV's LUT and against
// memcpy of the same bytes, at 1 and 2 threads (libvips' maplut too, which hands each result
// out in a fresh buffer); and one channel's histogram against OpenCV's
// calcHist. Bytes per second are the image's bytes, so the LUT rows compare directly with
// memcpy's.
// The local contrast preview: a full recompute (envelopes, smoothing and results, made by
// changing the filter size) against a change of the saturation alone, which only blends the
// kept luminance and channel results again.
// Run: build/bench/ToneBench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchImages.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/Histogram.h"
#include "image/LinearBitmap.h"
#include "processing/tone/ApplyMap.h"
#include "processing/tone/ColorBalance.h"
#include "processing/tone/ColorBalancePreview.h"
#include "processing/tone/LocalContrast.h"
#include "processing/tone/ToneMaps.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef PIXTREL_HAVE_VIPS
#include <vips/vips.h>

#include "VipsResult.h"
#endif

namespace {

constexpr int32_t kWidth = 4096, kHeight = 3072;

const pixtrel::TLinearBitmap& PhotoSizedImage() { return pixtrel::bench::SharedNoiseImage<kWidth, kHeight>(); }

pixtrel::TLut GammaTable() {
  pixtrel::TLut lut;
  pixtrel::GammaMap(lut, 2.2);
  return lut;
}

void CountBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PhotoSizedImage().Size());
}

void BM_Lut_Pixtrel(benchmark::State& state) {
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(0)));
  const pixtrel::TLinearBitmap& source = PhotoSizedImage();
  pixtrel::TLinearBitmap target(source);
  const pixtrel::TLut lut = GammaTable();
  for (auto _ : state) {
    pixtrel::ApplyMapFrom(lut, source, target, pixtrel::kChannelAllBytes);
    benchmark::DoNotOptimize(target.Pixels());
  }
  CountBytes(state);
}
BENCHMARK(BM_Lut_Pixtrel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LutInPlace_Pixtrel(benchmark::State& state) {
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(0)));
  pixtrel::TLinearBitmap image(PhotoSizedImage());
  const pixtrel::TLut lut = GammaTable();
  for (auto _ : state) {
    pixtrel::ApplyMapToBitmap(lut, image, pixtrel::kChannelAllBytes);
    benchmark::DoNotOptimize(image.Pixels());
  }
  CountBytes(state);
}
BENCHMARK(BM_LutInPlace_Pixtrel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// memcpy of the image, split into as many contiguous parts as threads.
void BM_Memcpy(benchmark::State& state) {
  const int64_t threadCount = state.range(0);
  const pixtrel::TLinearBitmap& source = PhotoSizedImage();
  std::vector<uint8_t> target(static_cast<size_t>(source.Size()));
  const int64_t size = source.Size();
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (int64_t t = 1; t < threadCount; ++t)
      workers.emplace_back([&, t] {
        const int64_t first = size * t / threadCount, last = size * (t + 1) / threadCount;
        std::memcpy(target.data() + first, source.Pixels() + first, static_cast<size_t>(last - first));
      });
    std::memcpy(target.data(), source.Pixels(), static_cast<size_t>(size / threadCount));
    for (std::thread& worker : workers) worker.join();
    benchmark::DoNotOptimize(target.data());
  }
  CountBytes(state);
}
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GreenHistogram_Pixtrel(benchmark::State& state) {
  pixtrel::ProcessorCountOverride threads(static_cast<int32_t>(state.range(0)));
  const pixtrel::TLinearBitmap& image = PhotoSizedImage();
  pixtrel::THistogram histogram;
  for (auto _ : state) {
    pixtrel::BuildHistogram(histogram, image, pixtrel::kChannelGreen);
    benchmark::DoNotOptimize(histogram.Bins.data());
  }
  CountBytes(state);
}
BENCHMARK(BM_GreenHistogram_Pixtrel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One colour balance ("Exposure" on the model's switchable channels: split, three tables, merge)
// per model 0 RGB ... 5 HSI, on all cores.
void BM_ColorBalance_Pixtrel(benchmark::State& state) {
  pixtrel::TColorBalanceSettings settings;
  settings.Model = static_cast<pixtrel::TBalanceModel>(state.range(0));
  settings.Rows = {10, 230, 1.4};
  PhotoSizedImage();  // made once, outside the timing
  for (auto _ : state) {
    pixtrel::TLinearBitmap image(PhotoSizedImage());
    pixtrel::ColorBalance(image, settings, 0);
    benchmark::DoNotOptimize(image.Pixels());
  }
  CountBytes(state);
}
BENCHMARK(BM_ColorBalance_Pixtrel)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A preview of the colour balance dialog after its first: the planes split for the model are
// kept, so a changed row only makes tables and merges (alternating rows, as a dragged slider).
void BM_ColorBalancePreview_Pixtrel(benchmark::State& state) {
  pixtrel::TColorBalanceSettings settings;
  settings.Model = static_cast<pixtrel::TBalanceModel>(state.range(0));
  settings.Rows = {10, 230, 1.4};
  pixtrel::TColorBalancePreview preview(PhotoSizedImage());
  pixtrel::TLinearBitmap result;
  preview.Apply(settings, 0, result);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    settings.Rows[0] = flip ? 12 : 10;
    preview.Apply(settings, 0, result);
    benchmark::DoNotOptimize(result.Pixels());
  }
  CountBytes(state);
}
BENCHMARK(BM_ColorBalancePreview_Pixtrel)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PIXTREL_HAVE_OPENCV
// The same job with OpenCV: the image to a model and back with cvtColor, one table applied to
// the first plane in between (RGB: the table on all bytes).
void BM_ColorBalance_OpenCV(benchmark::State& state) {
  static const int kForward[] = {
      -1, -1, cv::COLOR_BGR2YCrCb, cv::COLOR_BGR2YCrCb, cv::COLOR_BGR2Lab, cv::COLOR_BGR2HSV};
  static const int kBack[] = {-1, -1, cv::COLOR_YCrCb2BGR, cv::COLOR_YCrCb2BGR, cv::COLOR_Lab2BGR, cv::COLOR_HSV2BGR};
  const int64_t model = state.range(0);
  const pixtrel::TLut table = GammaTable();
  const cv::Mat lut(1, 256, CV_8U, const_cast<uint8_t*>(table.data()));
  PhotoSizedImage();
  for (auto _ : state) {
    pixtrel::TLinearBitmap image(PhotoSizedImage());
    cv::Mat in(kHeight, kWidth, CV_8UC3, image.Pixels()), converted, out;
    if (kForward[model] < 0) {
      cv::LUT(in, lut, out);
    } else {
      cv::cvtColor(in, converted, kForward[model]);
      std::vector<cv::Mat> planes;
      cv::split(converted, planes);
      cv::LUT(planes[model == 5 ? 2 : 0], lut, planes[model == 5 ? 2 : 0]);
      cv::merge(planes, converted);
      cv::cvtColor(converted, out, kBack[model]);
    }
    benchmark::DoNotOptimize(out.data);
  }
  CountBytes(state);
}
BENCHMARK(BM_ColorBalance_OpenCV)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lut_OpenCV(benchmark::State& state) {
  cv::setNumThreads(static_cast<int>(state.range(0)));
  pixtrel::TLinearBitmap image(PhotoSizedImage());
  const pixtrel::TLut table = GammaTable();
  cv::Mat in(kHeight, kWidth, CV_8UC3, image.Pixels()), out;
  const cv::Mat lut(1, 256, CV_8U, const_cast<uint8_t*>(table.data()));
  for (auto _ : state) {
    cv::LUT(in, lut, out);
    benchmark::DoNotOptimize(out.data);
  }
  CountBytes(state);
}
BENCHMARK(BM_Lut_OpenCV)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GreenHistogram_OpenCV(benchmark::State& state) {
  cv::setNumThreads(static_cast<int>(state.range(0)));
  pixtrel::TLinearBitmap image(PhotoSizedImage());
  cv::Mat in(kHeight, kWidth, CV_8UC3, image.Pixels()), histogram;
  const int channels[] = {1};
  const int bins[] = {256};
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  for (auto _ : state) {
    cv::calcHist(&in, 1, channels, cv::Mat(), histogram, 1, bins, ranges);
    benchmark::DoNotOptimize(histogram.data);
  }
  CountBytes(state);
}
BENCHMARK(BM_GreenHistogram_OpenCV)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef PIXTREL_HAVE_VIPS
// The same table through vips_maplut on as many threads; the result is written to memory,
// which makes libvips compute every pixel.
void BM_Lut_Vips(benchmark::State& state) {
  static const bool started = [] {
    if (VIPS_INIT("ToneBench") != 0) return false;
    vips_cache_set_max(0);
    return true;
  }();
  if (!started) {
    state.SkipWithError("libvips did not start");
    return;
  }
  vips_concurrency_set(static_cast<int>(state.range(0)));
  const pixtrel::TLinearBitmap& source = PhotoSizedImage();
  const pixtrel::TLut table = GammaTable();
  VipsImage* lut = vips_image_new_from_memory_copy(table.data(), table.size(), 256, 1, 1, VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    VipsImage* in = vips_image_new_from_memory(source.Pixels(), static_cast<size_t>(source.Size()), kWidth, kHeight, 3,
                                               VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (lut == nullptr || in == nullptr || vips_maplut(in, &out, lut, nullptr) != 0) {
      if (in != nullptr) g_object_unref(in);
      state.SkipWithError(vips_error_buffer());
      break;
    }
    pixtrel::bench::ComputeAndRelease(out, in);
  }
  if (lut != nullptr) g_object_unref(lut);
  CountBytes(state);
}
BENCHMARK(BM_Lut_Vips)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Alternates the filter size (Full) or the saturation (SaturationOnly) so that every iteration
// is a real change for the filter, as a dragged slider makes it.
void LocalContrastPreviews(benchmark::State& state, bool saturationOnly) {
  const pixtrel::TLinearBitmap& source = PhotoSizedImage();
  pixtrel::TLocalContrastFilter filter(source);
  pixtrel::TLocalContrastSettings settings;
  settings.Method = pixtrel::TLocalContrastMethod::HistogramY;
  settings.Saturation = 40;
  settings.LowGamma = settings.HighGamma = 20;
  pixtrel::TLinearBitmap target;
  filter.Apply(settings, target);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (saturationOnly)
      settings.Saturation = flip ? 60 : 40;
    else
      settings.FilterSize = flip ? 49 : 50;
    filter.Apply(settings, target);
    benchmark::DoNotOptimize(target.Pixels());
  }
  CountBytes(state);
}
void BM_LocalContrastFull_Pixtrel(benchmark::State& state) { LocalContrastPreviews(state, false); }
void BM_LocalContrastSaturationOnly_Pixtrel(benchmark::State& state) { LocalContrastPreviews(state, true); }
BENCHMARK(BM_LocalContrastFull_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocalContrastSaturationOnly_Pixtrel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
