#include "processing/filters/adaptive/SharpenImage.h"

#include <algorithm>
#include <cstddef>

#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "maps/filters/MapLines.h"
#include "maps/filters/RecursiveFilters.h"
#include "maps/filters/RecursiveLanes.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/adaptive/HighBoostGain.h"

namespace pixtrel {

namespace {

// Out[x] := ClampByte(K x H[x] + In[x]), in a loop that vectorises.
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void AddBoosted(
    uint8_t* __restrict out, const uint8_t* __restrict in, const double* __restrict h, double k, int32_t width) {
  for (int32_t x = 0; x < width; ++x) out[x] = ClampByteQuick(k * h[x] + in[x]);
}

// Out's rows First ... First + Count - 1 := the plane's + K x H, H's rows one after another.
void BoostRows(const TLinearBitmap& plane, int32_t first, int32_t count, const double* h, double k,
               TLinearBitmap& out) {
  for (int32_t j = 0; j < count; ++j)
    AddBoosted(out.RowAddress(first + j), plane.RowAddress(first + j), h + static_cast<ptrdiff_t>(j) * plane.Width(), k,
               plane.Width());
}

}  // namespace

TSharpenImage::TSharpenImage(const TLinearBitmap& image, bool separatePlanes)
    : image_(image), separatePlanes_(separatePlanes) {
  const TPixelFormat format = image.PixelFormat();
  if (format == TPixelFormat::Indexed8) {
    sharpened_ = 1;  // the image itself is the plane
  } else if (format == TPixelFormat::Bgr24) {
    TPlaneTriple triple = separatePlanes ? SplitPlanes(image) : SplitPlanesWithMatrix(image, YCbCrFullMatrix);
    for (TLinearBitmap& plane : triple) planes_.push_back(std::move(plane));
    sharpened_ = separatePlanes ? 3 : 1;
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

void TSharpenImage::Boost(size_t index, double e, double k, TLinearBitmap& out) const {
  const TLinearBitmap& plane = Plane(index);
  if (!plane.HasImage()) return;
  if (!highPass_.empty()) {
    const TFloatMap& h = highPass_[index];
    return ForEachBand(plane.Height(), kLaneCount,
                       [&](int32_t first, int32_t count) { BoostRows(plane, first, count, h.RowAt(first), k, out); });
  }
  StreamHighPassSum(
      plane.Row(0), plane.BytesPerLine(), plane.Width(), plane.Height(), e,
      [&](int32_t first, const TFloatMap& sums) { BoostRows(plane, first, sums.Height(), sums.Elements(), k, out); });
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
  // Planes one after another: each spreads its rows over the cores.
  std::vector<TLinearBitmap> out;
  out.reserve(sharpened_);
  for (size_t i = 0; i < sharpened_; ++i) {
    out.emplace_back(planes_[i].Width(), planes_[i].Height(), planes_[i].PixelFormat());
    Boost(i, e, k, out[i]);
  }
  auto planeOut = [&](size_t i) -> const TLinearBitmap& { return i < sharpened_ ? out[i] : planes_[i]; };
  if (separatePlanes_) {
    MergeRGB(planeOut(0), planeOut(1), planeOut(2), result);
  } else {
    MergeWithMatrix(planeOut(0), planeOut(1), planeOut(2), InverseYCbCrFullMatrix(), result);
  }
}

}  // namespace pixtrel
