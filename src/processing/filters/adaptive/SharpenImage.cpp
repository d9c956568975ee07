#include "processing/filters/adaptive/SharpenImage.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "base/PixelRoundingAvx2.h"
#include "base/ProcessorFeatures.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "maps/filters/MapLines.h"
#include "maps/filters/RecursiveFilters.h"
#include "maps/filters/RecursiveLanes.h"
#include "processing/color/ColorPlanes.h"
#include "processing/color/MatrixRows.h"
#include "processing/filters/adaptive/HighBoostGain.h"

namespace pixtrel {

namespace {

// AddBoosted for the first whole steps of 16 pixels, in AVX2 lanes; returns the number done.
[[gnu::target("avx2")]] int32_t AddBoostedAvx2(uint8_t* out, const uint8_t* in, const double* h, double k,
                                               int32_t width) {
  constexpr int32_t kStep = 16;
  const __m256d gain = _mm256_set1_pd(k);
  const int32_t steps = width / kStep;
  for (int32_t s = 0; s < steps; ++s) {
    const ptrdiff_t at = static_cast<ptrdiff_t>(s) * kStep;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    __m128i lanes[4];  // NOLINT(*-avoid-c-arrays): std::array drops the vector attributes
    for (int32_t g = 0; g < 4; ++g)
      lanes[g] = ClampByteLanes(
          _mm256_add_pd(_mm256_mul_pd(gain, _mm256_loadu_pd(h + at + 4 * g)), ByteQuarterToDoubles(bytes, g)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), PackByteLanes(lanes[0], lanes[1], lanes[2], lanes[3]));
  }
  return steps * kStep;
}

// Out[x] := ClampByte(K x H[x] + In[x]).
void AddBoosted(uint8_t* out, const uint8_t* in, const double* h, double k, int32_t width) {
  for (int32_t x = ProcessorHasAvx2() ? AddBoostedAvx2(out, in, h, k, width) : 0; x < width; ++x)
    out[x] = ClampByteQuick(k * h[x] + in[x]);
}

// Out's rows First ... First + Count - 1 := the plane's + K x H, H's rows one after another.
void BoostRows(const TLinearBitmap& plane, int32_t first, int32_t count, const double* h, double k,
               TLinearBitmap& out) {
  for (int32_t j = 0; j < count; ++j)
    AddBoosted(out.RowAddress(first + j), plane.RowAddress(first + j), h + static_cast<ptrdiff_t>(j) * plane.Width(), k,
               plane.Width());
}

// Out := a Bgr24 row with its full-range Y replaced by ClampByte(K x H + Y): what splitting the
// row into Y, Cb, Cr planes, boosting Y and merging through the inverse matrix gives, in runs
// that stay in the cache. Cb and Cr are taken again from the row's pixels.
void BoostBrightnessRow(const uint8_t* bgr, const uint8_t* luma, const double* h, double k, int32_t width,
                        const TColorMatrix& inverse, uint8_t* out) {
  alignas(32) std::array<uint8_t, kMatrixRun> y, cb, cr;
  const std::array<uint8_t*, 2> chroma{cb.data(), cr.data()};
  for (int32_t x = 0; x < width; x += kMatrixRun) {
    const int32_t count = std::min(kMatrixRun, width - x);
    MatrixPlanesOfBgrRow(YCbCrFullMatrix, 1, 2, bgr + 3 * static_cast<ptrdiff_t>(x), count, chroma.data());
    AddBoosted(y.data(), luma + x, h + x, k, count);
    BgrRowOfMatrix(inverse, y.data(), cb.data(), cr.data(), count, out + 3 * static_cast<ptrdiff_t>(x));
  }
}

// The Y plane of full-range YCbCr, rows in parallel.
TLinearBitmap LumaPlane(const TLinearBitmap& image) {
  TLinearBitmap luma(image.Width(), image.Height(), TPixelFormat::Indexed8);
  ParallelFor(0, image.Height() - 1, [&](int32_t y) {
    uint8_t* out = luma.RowAddress(y);
    MatrixPlanesOfBgrRow(YCbCrFullMatrix, 0, 1, image.RowAddress(y), image.Width(), &out);
  });
  return luma;
}

}  // namespace

TSharpenImage::TSharpenImage(const TLinearBitmap& image, bool separatePlanes)
    : ownCopy_(image), image_(ownCopy_), separatePlanes_(separatePlanes) {
  TakePlanes();
}

TSharpenImage::TSharpenImage(const TLinearBitmap& image, bool separatePlanes, TBorrowImage)
    : image_(image), separatePlanes_(separatePlanes) {
  TakePlanes();
}

void TSharpenImage::TakePlanes() {
  const TPixelFormat format = image_.PixelFormat();
  if (format == TPixelFormat::Indexed8) {
    sharpened_ = 1;  // the image itself is the plane
  } else if (format == TPixelFormat::Bgr24 && separatePlanes_) {
    for (TLinearBitmap& plane : SplitPlanes(image_)) planes_.push_back(std::move(plane));
    sharpened_ = 3;
  } else if (format == TPixelFormat::Bgr24) {
    planes_.push_back(LumaPlane(image_));
    sharpened_ = 1;
  } else {
    RaiseUnsupportedPixelFormat();
  }
}

void TSharpenImage::KeepHighPass(double x) {
  highPass_.resize(sharpened_);
  for (size_t i = 0; i < sharpened_; ++i) {
    const TLinearBitmap& plane = Plane(i);
    HighPassSum(plane.HasImage() ? plane.Row(0) : nullptr, plane.BytesPerLine(), plane.Width(), plane.Height(), x,
                highPass_[i]);
  }
  ++highPassRuns_;
}

void TSharpenImage::ForEachHighPassBand(size_t index, double e, const TBandWriter& write) const {
  const TLinearBitmap& plane = Plane(index);
  if (!plane.HasImage()) return;
  if (!highPass_.empty()) {
    const TFloatMap& h = highPass_[index];
    return ForEachBand(plane.Height(), kLaneCount,
                       [&](int32_t first, int32_t count) { write(first, count, h.RowAt(first)); });
  }
  StreamHighPassSum(plane.Row(0), plane.BytesPerLine(), plane.Width(), plane.Height(), e,
                    [&](int32_t first, const TFloatMap& sums) { write(first, sums.Height(), sums.Elements()); });
}

void TSharpenImage::Boost(size_t index, double e, double k, TLinearBitmap& out) const {
  const TLinearBitmap& plane = Plane(index);
  ForEachHighPassBand(
      index, e, [&](int32_t first, int32_t count, const double* h) { BoostRows(plane, first, count, h, k, out); });
}

void TSharpenImage::BoostBrightness(double e, double k, TLinearBitmap& result) const {
  const TLinearBitmap& luma = planes_[0];
  const int32_t width = image_.Width();
  const TColorMatrix& inverse = InverseYCbCrFullMatrix();
  result.Allocate(width, image_.Height(), TPixelFormat::Bgr24);
  ForEachHighPassBand(0, e, [&](int32_t first, int32_t count, const double* h) {
    for (int32_t j = 0; j < count; ++j)
      BoostBrightnessRow(image_.RowAddress(first + j), luma.RowAddress(first + j),
                         h + static_cast<ptrdiff_t>(j) * width, k, width, inverse, result.RowAddress(first + j));
  });
}

void TSharpenImage::Apply(double strength, double edgeDetection, TLinearBitmap& result) {
  const double e = edgeDetection / 2;
  if (!(e > 0)) {
    result = image_;
    return;
  }
  // A first call for an edge-detection value streams the high-pass; a second one (a dialog that
  // moves only the strength) keeps it for the calls that follow.
  const bool sameEdge = applied_ && lastEdge_ == edgeDetection;
  if (!sameEdge) highPass_.clear();
  if (sameEdge && highPass_.empty()) KeepHighPass(e);
  if (highPass_.empty()) ++highPassRuns_;
  applied_ = true;
  lastEdge_ = edgeDetection;
  const double k = HighBoostGain(strength, e);
  if (image_.PixelFormat() == TPixelFormat::Indexed8) {
    result = image_;  // keeps the palette
    return Boost(0, e, k, result);
  }
  if (!separatePlanes_) return BoostBrightness(e, k, result);
  // Planes one after another: each spreads its rows over the cores.
  std::vector<TLinearBitmap> out;
  out.reserve(sharpened_);
  for (size_t i = 0; i < sharpened_; ++i) {
    out.emplace_back(planes_[i].Width(), planes_[i].Height(), planes_[i].PixelFormat());
    Boost(i, e, k, out[i]);
  }
  MergeRGB(out[0], out[1], out[2], result);
}

}  // namespace pixtrel
