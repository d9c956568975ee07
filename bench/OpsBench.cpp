// The everyday operations on a 4000 x 3000 photo-like Bgr24 image (point operations on a
// 6000 x 4000 one, 24 MP, beside memcpy of it), side by side with the OpenCV call a user would
// otherwise make, both on all cores. Every row reports wall time and the CPU time of the whole
// process (all threads).
// Run: build/bench/OpsBench --benchmark_min_time=0.5 --benchmark_repetitions=3
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchImages.h"
#include "image/GrayConversion.h"
#include "image/LinearBitmap.h"
#include "image/QuarterTurns.h"
#include "maps/filters/MapLines.h"
#include "processing/filters/FilterBitmap.h"
#include "processing/filters/FilterPresets.h"
#include "processing/filters/InvertBitmap.h"
#include "processing/filters/KernelExpressionFilter.h"
#include "processing/filters/MedianFilter.h"
#include "processing/filters/RecursiveBitmapFilters.h"
#include "processing/filters/adaptive/SharpenImage.h"
#include "processing/geometry/BitmapRotate.h"
#include "processing/morphology/GrayMorphology.h"
#include "processing/morphology/StructuringElement.h"
#include "processing/resize/BilinearResize.h"
#include "processing/resize/FilterResample.h"
#include "processing/resize/FilteredResize.h"
#include "processing/tone/ApplyMap.h"

#ifdef PIXTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef PIXTREL_HAVE_VIPS
#include <vips/vips.h>

#include "VipsResult.h"
#endif
#ifdef PIXTREL_HAVE_MAGICKCORE
#include <magick/MagickCore.h>
#endif

namespace {

using pixtrel::TLinearBitmap;
using pixtrel::TPixelFormat;

constexpr int32_t kWidth = pixtrel::bench::kPhotoWidth, kHeight = pixtrel::bench::kPhotoHeight;

const TLinearBitmap& Photo() { return pixtrel::bench::PhotoLikeImage(); }

const TLinearBitmap& LargePhoto() { return pixtrel::bench::LargePhotoLikeImage(); }

const TLinearBitmap& LargePalettePhoto() {
  static const TLinearBitmap image = [] {
    TLinearBitmap indexed(LargePhoto());
    indexed.ConvertTo(TPixelFormat::Indexed8);
    return indexed;
  }();
  return image;
}

// The shared images are made before the first timed iteration, whichever benchmark runs first.
template <typename Body>
void Loop(benchmark::State& state, Body body) {
  LargePalettePhoto();
  for (auto _ : state) body();
}

#define OPS_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()

// --- Ceiling --------------------------------------------------------------------------------

void BM_Memcpy24MP(benchmark::State& state) { pixtrel::bench::CopyImageLoop(state, LargePhoto()); }
OPS_BENCHMARK(BM_Memcpy24MP);

// The ceiling of an operation that returns a new image: memcpy into a freshly allocated one,
// whose pages the system maps and clears on first touch.
void BM_MemcpyNewImage24MP(benchmark::State& state) {
  Loop(state, [&] {
    TLinearBitmap copy(LargePhoto().Width(), LargePhoto().Height(), TPixelFormat::Bgr24);
    std::memcpy(copy.Pixels(), LargePhoto().Pixels(), static_cast<size_t>(copy.Size()));
    benchmark::DoNotOptimize(copy.Pixels());
  });
}
OPS_BENCHMARK(BM_MemcpyNewImage24MP);

// --- Point operations, 24 MP ------------------------------------------------------------------

// In-place operations run on a copy made outside the timing once; repeating them on their own
// result costs the same.
template <void (*Operation)(TLinearBitmap&)>
void BM_InPlace24MP(benchmark::State& state) {
  TLinearBitmap image(LargePhoto());
  Loop(state, [&] { Operation(image); });
}
void Invert1(TLinearBitmap& image) { pixtrel::InvertBitmap(image, 1); }
void Lut(TLinearBitmap& image) {
  static const pixtrel::TLut lut = [] {
    pixtrel::TLut table{};
    for (int32_t i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 * std::pow(i / 255.0, 0.8));
    return table;
  }();
  pixtrel::ApplyMapToBitmap(lut, image, pixtrel::kChannelAllBytes);
}
OPS_BENCHMARK(BM_InPlace24MP<Invert1>)->Name("BM_Invert_Pixtrel");
OPS_BENCHMARK(BM_InPlace24MP<Lut>)->Name("BM_Lut_Pixtrel");
OPS_BENCHMARK(BM_InPlace24MP<pixtrel::FlipBitmap>)->Name("BM_Flip_Pixtrel");
OPS_BENCHMARK(BM_InPlace24MP<pixtrel::MirrorBitmap>)->Name("BM_Mirror_Pixtrel");
OPS_BENCHMARK(BM_InPlace24MP<pixtrel::RotateRight90>)->Name("BM_RotateRight90_Pixtrel");

// The same turn of the 8-bit palette image (24 MB).
void BM_RotateRight90Palette_Pixtrel(benchmark::State& state) {
  TLinearBitmap image(LargePalettePhoto());
  Loop(state, [&] { pixtrel::RotateRight90(image); });
}
OPS_BENCHMARK(BM_RotateRight90Palette_Pixtrel);

// Argument: gamma x 10 (the program's gamma setting is 2.2 unless changed).
void BM_Gray_Pixtrel(benchmark::State& state) {
  TLinearBitmap gray;
  Loop(state, [&] { pixtrel::GrayImage(LargePhoto(), gray, static_cast<double>(state.range(0)) / 10); });
}
OPS_BENCHMARK(BM_Gray_Pixtrel)->Arg(10)->Arg(22);

// The conversion alone: the copy of the palette image it starts from is not timed.
void BM_PaletteTo24_Pixtrel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TLinearBitmap image(LargePalettePhoto());
    state.ResumeTiming();
    image.ConvertTo(TPixelFormat::Bgr24);
    benchmark::DoNotOptimize(image.Pixels());
  }
}
OPS_BENCHMARK(BM_PaletteTo24_Pixtrel);

// --- Filters, 12 MP -----------------------------------------------------------------------------

// Gauss blur of p = sigma x sqrt(2) (exp(-(d/p)^2) is the Gaussian of that sigma).
void BM_GaussBlur_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(Photo()), dest;
  const double p = static_cast<double>(state.range(0)) * std::sqrt(2.0);
  Loop(state, [&] { pixtrel::GaussBlur(source, pixtrel::kBothDirections, &dest, p); });
}
OPS_BENCHMARK(BM_GaussBlur_Pixtrel)->Arg(2)->Arg(10);

void BM_CircularBlur_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(Photo()), dest;
  Loop(state, [&] { pixtrel::CircularBlur(source, pixtrel::kBothDirections, &dest, 5); });
}
OPS_BENCHMARK(BM_CircularBlur_Pixtrel);

// The sharpen dialog's first preview at its defaults (strength 10, edge detection 1): the
// brightness planes, the high-pass and the merge.
void BM_Sharpen_Pixtrel(benchmark::State& state) {
  TLinearBitmap dest;
  // As the menu command runs it: on the image itself, which the result replaces at the end.
  Loop(state,
       [&] { pixtrel::TSharpenImage(Photo(), false, pixtrel::TSharpenImage::TBorrowImage{}).Apply(10, 1, dest); });
}
OPS_BENCHMARK(BM_Sharpen_Pixtrel);

// Smooth, IIR (the recursive filter, size 4; argument gamma x 10) and the recursive high-pass
// filter (size 2, signed): one-pole filters run forward and back over rows and columns in double
// precision.
void BM_SmoothIIR_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(Photo()), dest;
  const double gamma = static_cast<double>(state.range(0)) / 10;
  Loop(state, [&] { pixtrel::SmoothBitmap(source, pixtrel::kBothDirections, &dest, gamma, 4); });
}
OPS_BENCHMARK(BM_SmoothIIR_Pixtrel)->Arg(10)->Arg(22);

void BM_Highpass_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(Photo()), dest;
  Loop(state, [&] { pixtrel::HighpassBitmap(source, pixtrel::kBothDirections, &dest, false, 2); });
}
OPS_BENCHMARK(BM_Highpass_Pixtrel);

// The predefined 7 x 7 smoothing of the spatial filter dialog (divisor 49).
void BM_Convolution7x7_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(Photo()), dest;
  const pixtrel::TFilterSpec spec = pixtrel::FilterPreset(pixtrel::kPresetSmooth, 7);
  Loop(state, [&] { pixtrel::ApplyFilterSpec(spec, source, &dest, pixtrel::kFilterAllChannels); });
}
OPS_BENCHMARK(BM_Convolution7x7_Pixtrel);

std::vector<int32_t> Kernel5x5() {
  std::vector<int32_t> k(25);
  for (int32_t i = 0; i < 25; ++i) k[i] = 1 + (i % 5) * (i / 5) % 7;
  return k;
}
int32_t KernelSum(const std::vector<int32_t>& k) {
  int32_t sum = 0;
  for (const int32_t v : k) sum += v;
  return sum;
}

void BM_Convolution5x5_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(Photo()), dest;
  const pixtrel::TIntegerKernel kernel{Kernel5x5(), 5, 5, 2, 2};
  Loop(state, [&] {
    pixtrel::FilterBitmap(source, kernel, &dest, pixtrel::kFilterAllChannels, 0, 1.0 / KernelSum(kernel.Coefficients));
  });
}
OPS_BENCHMARK(BM_Convolution5x5_Pixtrel);

void BM_Median_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(Photo()), dest;
  Loop(state, [&] { pixtrel::MedianFilter(source, static_cast<int32_t>(state.range(0)), &dest); });
}
OPS_BENCHMARK(BM_Median_Pixtrel)->Arg(3)->Arg(5);

// The 8-bit grey form of the photo, for the grey morphology rows.
const TLinearBitmap& GrayPhoto() {
  static const TLinearBitmap image = [] {
    TLinearBitmap gray;
    pixtrel::GrayImage(Photo(), gray, 1);
    return gray;
  }();
  return image;
}

// Morphology with the 3 x 3 cross. Argument 0: 0 erosion, 1 dilation, 2 opening, 3 closing;
// argument 1: 0 the colour photo, 1 its grey form.
void BM_Morphology_Pixtrel(benchmark::State& state) {
  TLinearBitmap source(state.range(1) == 0 ? Photo() : GrayPhoto()), dest;
  const TLinearBitmap cross = pixtrel::CrossElement(255);
  using TMorphology = void (*)(TLinearBitmap&, const TLinearBitmap&, int32_t, TLinearBitmap*, int32_t);
  constexpr TMorphology kOperations[] = {pixtrel::Erode, pixtrel::Dilate, pixtrel::Open, pixtrel::Close};
  const TMorphology operation = kOperations[state.range(0)];
  Loop(state, [&] { operation(source, cross, 1, &dest, 1); });
}
OPS_BENCHMARK(BM_Morphology_Pixtrel)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// --- Geometry, 12 MP ----------------------------------------------------------------------------

// Argument: gamma x 10 (2.2 is the program's setting unless changed; OpenCV's resize is not
// gamma-correct).
void BM_BilinearEnlarge_Pixtrel(benchmark::State& state) {
  TLinearBitmap dest(5480, 4110, TPixelFormat::Bgr24);
  Loop(state, [&] { pixtrel::BilinearResize(Photo(), dest, static_cast<double>(state.range(0)) / 10); });
}
OPS_BENCHMARK(BM_BilinearEnlarge_Pixtrel)->Arg(10)->Arg(22);

// Argument: gamma x 10.
void BM_Lanczos3Half_Pixtrel(benchmark::State& state) {
  TLinearBitmap dest;
  const double gamma = static_cast<double>(state.range(0)) / 10;
  Loop(state,
       [&] { pixtrel::FilteredResize(Photo(), kWidth / 2, kHeight / 2, gamma, dest, pixtrel::Lanczos3Resampler()); });
}
OPS_BENCHMARK(BM_Lanczos3Half_Pixtrel)->Arg(10)->Arg(22);

// The rotation replaces its bitmap: each turn starts from a copy of the photo made (and the last
// result freed) outside the timing, as OpenCV's source is neither copied nor freed. Argument:
// gamma x 10 (22 is the program's default setting; OpenCV's warpAffine mixes at gamma 1 only).
void BM_Rotate30_Pixtrel(benchmark::State& state) {
  const double gamma = static_cast<double>(state.range(0)) / 10;
  TLinearBitmap image;
  Loop(state, [&] {
    state.PauseTiming();
    image = Photo();
    state.ResumeTiming();
    pixtrel::RotateBitmap(image, 0, gamma, M_PI / 6);
    benchmark::DoNotOptimize(image.Pixels());
  });
}
OPS_BENCHMARK(BM_Rotate30_Pixtrel)->Arg(10)->Arg(22);

#ifdef PIXTREL_HAVE_OPENCV
cv::Mat Wrap(const TLinearBitmap& image, int type = CV_8UC3) {
  return cv::Mat(image.Height(), image.Width(), type, const_cast<uint8_t*>(image.Pixels()),
                 static_cast<size_t>(image.BytesPerLine()));
}

void BM_Invert_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(LargePhoto()), out;
  Loop(state, [&] { cv::bitwise_not(in, out); });
}
OPS_BENCHMARK(BM_Invert_OpenCV);

void BM_Lut_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(LargePhoto()), out, lut(1, 256, CV_8U);
  for (int32_t i = 0; i < 256; ++i) lut.at<uint8_t>(i) = static_cast<uint8_t>(255 * std::pow(i / 255.0, 0.8));
  Loop(state, [&] { cv::LUT(in, lut, out); });
}
OPS_BENCHMARK(BM_Lut_OpenCV);

// Argument: OpenCV's flip code (0 top-bottom, 1 left-right).
void BM_Flip_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(LargePhoto()), out;
  Loop(state, [&] { cv::flip(in, out, static_cast<int>(state.range(0))); });
}
OPS_BENCHMARK(BM_Flip_OpenCV)->Arg(0)->Arg(1);

void BM_RotateRight90_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(LargePhoto()), out;
  Loop(state, [&] { cv::rotate(in, out, cv::ROTATE_90_CLOCKWISE); });
}
OPS_BENCHMARK(BM_RotateRight90_OpenCV);

void BM_Gray_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(LargePhoto()), out;
  Loop(state, [&] { cv::cvtColor(in, out, cv::COLOR_BGR2GRAY); });
}
OPS_BENCHMARK(BM_Gray_OpenCV);

// Palette -> 24-bit as OpenCV does it: the index plane repeated into three channels
// (`merge`), then each channel through its own table of the palette (`LUT` with a three-channel
// table), into a Mat kept between iterations.
void BM_PaletteTo24_OpenCV(benchmark::State& state) {
  const TLinearBitmap& indexed = LargePalettePhoto();
  cv::Mat in = Wrap(indexed, CV_8UC1), lut(1, 256, CV_8UC3), threeChannels, out;
  for (int32_t i = 0; i < 256; ++i) {
    const pixtrel::TPaletteEntry& entry = indexed.Palette()[i];
    lut.at<cv::Vec3b>(i) = cv::Vec3b(entry.Blue, entry.Green, entry.Red);
  }
  Loop(state, [&] {
    cv::merge(std::vector<cv::Mat>{in, in, in}, threeChannels);
    cv::LUT(threeChannels, lut, out);
  });
}
OPS_BENCHMARK(BM_PaletteTo24_OpenCV);

void BM_GaussBlur_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(Photo()), out;
  const double sigma = static_cast<double>(state.range(0));
  Loop(state, [&] { cv::GaussianBlur(in, out, cv::Size(0, 0), sigma); });
}
OPS_BENCHMARK(BM_GaussBlur_OpenCV)->Arg(2)->Arg(10);

// Unsharp mask: the image plus an amount of itself minus its Gaussian blur.
void BM_Sharpen_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(Photo()), blurred, out;
  Loop(state, [&] {
    cv::GaussianBlur(in, blurred, cv::Size(0, 0), 2);
    cv::addWeighted(in, 1.5, blurred, -0.5, 0, out);
  });
}
OPS_BENCHMARK(BM_Sharpen_OpenCV);

void BM_Convolution5x5_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(Photo()), out;
  const std::vector<int32_t> k = Kernel5x5();
  cv::Mat kernel(5, 5, CV_32F);
  for (int32_t i = 0; i < 25; ++i) kernel.at<float>(i / 5, i % 5) = static_cast<float>(k[i]) / KernelSum(k);
  Loop(state, [&] { cv::filter2D(in, out, -1, kernel); });
}
OPS_BENCHMARK(BM_Convolution5x5_OpenCV);

void BM_Convolution7x7_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(Photo()), out;
  const cv::Mat kernel = cv::Mat::ones(7, 7, CV_32F) / 49.0;
  Loop(state, [&] { cv::filter2D(in, out, -1, kernel); });
}
OPS_BENCHMARK(BM_Convolution7x7_OpenCV);

void BM_Median_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(Photo()), out;
  Loop(state, [&] { cv::medianBlur(in, out, static_cast<int>(state.range(0))); });
}
OPS_BENCHMARK(BM_Median_OpenCV)->Arg(3)->Arg(5);

// The arguments of BM_Morphology_Pixtrel.
void BM_Morphology_OpenCV(benchmark::State& state) {
  cv::Mat in = state.range(1) == 0 ? Wrap(Photo()) : Wrap(GrayPhoto(), CV_8UC1), out;
  const cv::Mat cross = cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3));
  constexpr int kOperations[] = {cv::MORPH_ERODE, cv::MORPH_DILATE, cv::MORPH_OPEN, cv::MORPH_CLOSE};
  const int operation = kOperations[state.range(0)];
  Loop(state, [&] { cv::morphologyEx(in, out, operation, cross); });
}
OPS_BENCHMARK(BM_Morphology_OpenCV)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void BM_BilinearEnlarge_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(Photo()), out;
  Loop(state, [&] { cv::resize(in, out, cv::Size(5480, 4110), 0, 0, cv::INTER_LINEAR); });
}
OPS_BENCHMARK(BM_BilinearEnlarge_OpenCV);

void BM_Rotate30_OpenCV(benchmark::State& state) {
  cv::Mat in = Wrap(Photo()), out;
  const pixtrel::TRotatedSize size = pixtrel::RotatedSize(kWidth, kHeight, M_PI / 6);
  cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(kWidth / 2.0f, kHeight / 2.0f), 30, 1);
  turn.at<double>(0, 2) += (size.width - kWidth) / 2.0;
  turn.at<double>(1, 2) += (size.height - kHeight) / 2.0;
  Loop(state, [&] { cv::warpAffine(in, out, turn, cv::Size(size.width, size.height)); });
}
OPS_BENCHMARK(BM_Rotate30_OpenCV);
#endif

// --- libvips, the same operations through its C API, in-process --------------------------------
// libvips is lazy: every row wraps the pixels, builds the operation and writes the result to
// memory (ComputeAndRelease), so the figure is the whole computation. The wrapped image is
// declared sRGB so that the colour operations accept it (its bytes are blue first; the time
// does not depend on that).
#ifdef PIXTREL_HAVE_VIPS
bool VipsStarted() {
  static const bool started = [] {
    if (VIPS_INIT("OpsBench") != 0) return false;
    vips_concurrency_set(2);
    vips_cache_set_max(0);
    return true;
  }();
  return started;
}

// Operation(in, &out) returns libvips's status (0 = done).
template <typename Operation>
void VipsLoop(benchmark::State& state, const TLinearBitmap& source, Operation operation) {
  if (!VipsStarted()) return state.SkipWithError("libvips did not start");
  Loop(state, [&] {
    VipsImage* memory = vips_image_new_from_memory(source.Pixels(), static_cast<size_t>(source.Size()), source.Width(),
                                                   source.Height(), 3, VIPS_FORMAT_UCHAR);
    VipsImage* in = nullptr;
    const int copied = vips_copy(memory, &in, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    g_object_unref(memory);
    VipsImage* out = nullptr;
    if (copied != 0 || operation(in, &out) != 0) {
      if (in != nullptr) g_object_unref(in);
      return state.SkipWithError(vips_error_buffer());
    }
    pixtrel::bench::ComputeAndRelease(out, in);
  });
}

void BM_Invert_Vips(benchmark::State& state) {
  VipsLoop(state, LargePhoto(), [](VipsImage* in, VipsImage** out) { return vips_invert(in, out, nullptr); });
}
OPS_BENCHMARK(BM_Invert_Vips);

// Argument: 0 top-bottom, 1 left-right (as the OpenCV row).
void BM_Flip_Vips(benchmark::State& state) {
  const VipsDirection direction = state.range(0) == 0 ? VIPS_DIRECTION_VERTICAL : VIPS_DIRECTION_HORIZONTAL;
  VipsLoop(state, LargePhoto(), [&](VipsImage* in, VipsImage** out) { return vips_flip(in, out, direction, nullptr); });
}
OPS_BENCHMARK(BM_Flip_Vips)->Arg(0)->Arg(1);

void BM_RotateRight90_Vips(benchmark::State& state) {
  VipsLoop(state, LargePhoto(),
           [](VipsImage* in, VipsImage** out) { return vips_rot(in, out, VIPS_ANGLE_D90, nullptr); });
}
OPS_BENCHMARK(BM_RotateRight90_Vips);

void BM_Gray_Vips(benchmark::State& state) {
  VipsLoop(state, LargePhoto(),
           [](VipsImage* in, VipsImage** out) { return vips_colourspace(in, out, VIPS_INTERPRETATION_B_W, nullptr); });
}
OPS_BENCHMARK(BM_Gray_Vips);

void BM_GaussBlur_Vips(benchmark::State& state) {
  const double sigma = static_cast<double>(state.range(0));
  VipsLoop(state, Photo(), [&](VipsImage* in, VipsImage** out) { return vips_gaussblur(in, out, sigma, nullptr); });
}
OPS_BENCHMARK(BM_GaussBlur_Vips)->Arg(2)->Arg(10);

// libvips's own sharpening: an unsharp mask of the lightness in its LabS space, sigma 2.
void BM_Sharpen_Vips(benchmark::State& state) {
  VipsLoop(state, Photo(), [](VipsImage* in, VipsImage** out) { return vips_sharpen(in, out, "sigma", 2.0, nullptr); });
}
OPS_BENCHMARK(BM_Sharpen_Vips);

// The kernel of the Pixtrel row, as an integer mask whose scale is its sum.
void BM_Convolution5x5_Vips(benchmark::State& state) {
  const std::vector<int32_t> k = Kernel5x5();
  VipsImage* mask = vips_image_new_matrix(5, 5);
  for (int32_t i = 0; i < 25; ++i) *VIPS_MATRIX(mask, i % 5, i / 5) = k[i];
  vips_image_set_double(mask, "scale", KernelSum(k));
  VipsLoop(state, Photo(), [&](VipsImage* in, VipsImage** out) {
    return vips_conv(in, out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
  });
  g_object_unref(mask);
}
OPS_BENCHMARK(BM_Convolution5x5_Vips);

void BM_Median_Vips(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  VipsLoop(state, Photo(), [&](VipsImage* in, VipsImage** out) { return vips_median(in, out, size, nullptr); });
}
OPS_BENCHMARK(BM_Median_Vips)->Arg(3);

// Argument 0: erosion, 1: dilation, with the 3 x 3 cross. libvips's morphology treats pixels as
// set (non-zero) or not, so its result is not a grey-level erosion; the time is comparable.
void BM_Morphology_Vips(benchmark::State& state) {
  VipsImage* cross = vips_image_new_matrix(3, 3);
  for (int32_t i = 0; i < 9; ++i) *VIPS_MATRIX(cross, i % 3, i / 3) = (i % 2 == 1 || i == 4) ? 255 : 128;
  const VipsOperationMorphology operation =
      state.range(0) == 0 ? VIPS_OPERATION_MORPHOLOGY_ERODE : VIPS_OPERATION_MORPHOLOGY_DILATE;
  VipsLoop(state, Photo(),
           [&](VipsImage* in, VipsImage** out) { return vips_morph(in, out, cross, operation, nullptr); });
  g_object_unref(cross);
}
OPS_BENCHMARK(BM_Morphology_Vips)->Arg(0)->Arg(1);

// To 5480 x 4110, as the Pixtrel and OpenCV rows.
void BM_BilinearEnlarge_Vips(benchmark::State& state) {
  VipsLoop(state, Photo(), [](VipsImage* in, VipsImage** out) {
    return vips_resize(in, out, 5480.0 / kWidth, "kernel", VIPS_KERNEL_LINEAR, nullptr);
  });
}
OPS_BENCHMARK(BM_BilinearEnlarge_Vips);

void BM_Lanczos3Half_Vips(benchmark::State& state) {
  VipsLoop(state, Photo(), [](VipsImage* in, VipsImage** out) {
    return vips_resize(in, out, 0.5, "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
  });
}
OPS_BENCHMARK(BM_Lanczos3Half_Vips);

// Bilinear, onto the bounding box of the turned image.
void BM_Rotate30_Vips(benchmark::State& state) {
  VipsLoop(state, Photo(), [](VipsImage* in, VipsImage** out) { return vips_rotate(in, out, 30.0, nullptr); });
}
OPS_BENCHMARK(BM_Rotate30_Vips);
#endif

// --- ImageMagick (MagickCore, 16 bits per sample), in-process -----------------------------------
// The image is made once from the bytes; every row calls the MagickCore function a user of the
// library would call, which returns a new image (or works in place), on ImageMagick's own
// OpenMP threads (limited to 2).
#ifdef PIXTREL_HAVE_MAGICKCORE
struct TMagickImage {
  Image* image = nullptr;
  ExceptionInfo* exception = nullptr;
  explicit TMagickImage(const TLinearBitmap& source) : exception(AcquireExceptionInfo()) {
    image = ConstituteImage(static_cast<size_t>(source.Width()), static_cast<size_t>(source.Height()), "BGR", CharPixel,
                            source.Pixels(), exception);
  }
  ~TMagickImage() {
    if (image != nullptr) DestroyImage(image);
    DestroyExceptionInfo(exception);
  }
  TMagickImage(const TMagickImage&) = delete;
  TMagickImage& operator=(const TMagickImage&) = delete;
};

bool MagickStarted() {
  static const bool started = [] {
    MagickCoreGenesis("OpsBench", MagickFalse);
    SetMagickResourceLimit(ThreadResource, 2);
    return true;
  }();
  return started;
}

// Operation(image, exception) returns the new image (or the image itself when it worked in
// place); freeing a new one is timed, as it is part of what the call costs its user.
template <typename Operation>
void MagickLoop(benchmark::State& state, const TLinearBitmap& source, Operation operation) {
  MagickStarted();
  TMagickImage magick(source);
  if (magick.image == nullptr) return state.SkipWithError("ConstituteImage failed");
  Loop(state, [&] {
    Image* result = operation(magick.image, magick.exception);
    if (result == nullptr) return state.SkipWithError("ImageMagick failed");
    if (result != magick.image) DestroyImage(result);
  });
}

// Negation works in place; repeating it on its own result costs the same.
void BM_Invert_Magick(benchmark::State& state) {
  MagickLoop(state, LargePhoto(), [](Image* image, ExceptionInfo*) {
    NegateImage(image, MagickFalse);
    return image;
  });
}
OPS_BENCHMARK(BM_Invert_Magick);

void BM_Flip_Magick(benchmark::State& state) {
  const bool topBottom = state.range(0) == 0;
  MagickLoop(state, LargePhoto(), [&](Image* image, ExceptionInfo* exception) {
    return topBottom ? FlipImage(image, exception) : FlopImage(image, exception);
  });
}
OPS_BENCHMARK(BM_Flip_Magick)->Arg(0)->Arg(1);

void BM_RotateRight90_Magick(benchmark::State& state) {
  MagickLoop(state, LargePhoto(),
             [](Image* image, ExceptionInfo* exception) { return RotateImage(image, 90, exception); });
}
OPS_BENCHMARK(BM_RotateRight90_Magick);

// The conversion works in place, so each run starts from a fresh image made outside the timing.
void BM_Gray_Magick(benchmark::State& state) {
  MagickStarted();
  for (auto _ : state) {
    state.PauseTiming();
    TMagickImage magick(LargePhoto());
    state.ResumeTiming();
    GrayscaleImage(magick.image, Rec601LumaPixelIntensityMethod);
  }
}
OPS_BENCHMARK(BM_Gray_Magick);

// BlurImage (the command line's -blur) runs the Gaussian as two one-dimensional passes;
// GaussianBlurImage convolves with the whole square kernel and took 90 s of CPU at sigma 10.
void BM_GaussBlur_Magick(benchmark::State& state) {
  const double sigma = static_cast<double>(state.range(0));
  MagickLoop(state, Photo(),
             [&](Image* image, ExceptionInfo* exception) { return BlurImage(image, 0, sigma, exception); });
}
OPS_BENCHMARK(BM_GaussBlur_Magick)->Arg(2)->Arg(10);

// The OpenCV row's unsharp mask: 1.5 x image - 0.5 x its Gaussian blur of sigma 2.
void BM_Sharpen_Magick(benchmark::State& state) {
  MagickLoop(state, Photo(),
             [](Image* image, ExceptionInfo* exception) { return UnsharpMaskImage(image, 0, 2, 0.5, 0, exception); });
}
OPS_BENCHMARK(BM_Sharpen_Magick);

void BM_Convolution5x5_Magick(benchmark::State& state) {
  const std::vector<int32_t> k = Kernel5x5();
  std::vector<double> kernel(25);
  for (int32_t i = 0; i < 25; ++i) kernel[i] = static_cast<double>(k[i]) / KernelSum(k);
  MagickLoop(state, Photo(),
             [&](Image* image, ExceptionInfo* exception) { return ConvolveImage(image, 5, kernel.data(), exception); });
}
OPS_BENCHMARK(BM_Convolution5x5_Magick);

void BM_Median_Magick(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  MagickLoop(state, Photo(), [&](Image* image, ExceptionInfo* exception) {
    return StatisticImage(image, MedianStatistic, size, size, exception);
  });
}
OPS_BENCHMARK(BM_Median_Magick)->Arg(3);

// "Plus:1" is the 3 x 3 cross.
void BM_Morphology_Magick(benchmark::State& state) {
  KernelInfo* cross = AcquireKernelInfo("Plus:1");
  const MorphologyMethod method = state.range(0) == 0 ? ErodeMorphology : DilateMorphology;
  MagickLoop(state, Photo(), [&](Image* image, ExceptionInfo* exception) {
    return MorphologyImage(image, method, 1, cross, exception);
  });
  DestroyKernelInfo(cross);
}
OPS_BENCHMARK(BM_Morphology_Magick)->Arg(0)->Arg(1);

void BM_BilinearEnlarge_Magick(benchmark::State& state) {
  MagickLoop(state, Photo(), [](Image* image, ExceptionInfo* exception) {
    return ResizeImage(image, 5480, 4110, TriangleFilter, 1.0, exception);
  });
}
OPS_BENCHMARK(BM_BilinearEnlarge_Magick);

void BM_Lanczos3Half_Magick(benchmark::State& state) {
  MagickLoop(state, Photo(), [](Image* image, ExceptionInfo* exception) {
    return ResizeImage(image, kWidth / 2, kHeight / 2, LanczosFilter, 1.0, exception);
  });
}
OPS_BENCHMARK(BM_Lanczos3Half_Magick);

// ImageMagick turns by 30 degrees with three shears onto the bounding box.
void BM_Rotate30_Magick(benchmark::State& state) {
  MagickLoop(state, Photo(), [](Image* image, ExceptionInfo* exception) { return RotateImage(image, 30, exception); });
}
OPS_BENCHMARK(BM_Rotate30_Magick);
#endif

}  // namespace

BENCHMARK_MAIN();
