#include "processing/filters/adaptive/SharpenImage.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "base/PixelRounding.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "maps/filters/RecursiveFilters.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/adaptive/HighBoostGain.h"

namespace pixtrel {

namespace {

// Row[x] := ClampByte(K x H[x] + Row[x]), in a loop that vectorises.
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic"), gnu::target_clones("avx2", "default")]] void AddBoosted(
    uint8_t* __restrict row, const double* __restrict h, double k, int32_t width) {
  for (int32_t x = 0; x < width; ++x) row[x] = ClampByteQuick(k * h[x] + row[x]);
}

}  // namespace

TSharpenImage::TSharpenImage(const TLinearBitmap& image, bool separatePlanes)
    : image_(image), separatePlanes_(separatePlanes) {
  const TPixelFormat format = image.PixelFormat();
  if (format == TPixelFormat::Indexed8) {
    planes_.push_back(image);
    sharpened_ = 1;
  } else if (format == TPixelFormat::Bgr24) {
    TPlaneTriple triple = separatePlanes ? SplitPlanes(image) : SplitPlanesWithMatrix(image, YCbCrFullMatrix);
    for (TLinearBitmap& plane : triple) planes_.push_back(std::move(plane));
    sharpened_ = separatePlanes ? 3 : 1;
  } else {
    RaiseUnsupportedPixelFormat();
  }
}

void TSharpenImage::ComputeHighPass(double x) {
  highPass_.resize(sharpened_);
  // Planes one after another: each spreads its own rows and columns over the cores.
  for (size_t i = 0; i < sharpened_; ++i) {
    const TLinearBitmap& plane = planes_[i];
    HighPassSum(plane.HasImage() ? plane.Row(0) : nullptr, plane.BytesPerLine(), plane.Width(), plane.Height(), x,
                highPass_[i]);
  }
  ++highPassRuns_;
}

void TSharpenImage::Apply(double strength, double edgeDetection, TLinearBitmap& result) {
  const double e = edgeDetection / 2;
  if (!(e > 0)) {
    result = image_;
    return;
  }
  if (!haveHighPass_ || highPassEdge_ != edgeDetection) {
    haveHighPass_ = false;
    ComputeHighPass(e);
    haveHighPass_ = true;
    highPassEdge_ = edgeDetection;
  }
  const double k = HighBoostGain(strength, e);
  // Only the sharpened planes are copied; the rows of all of them share the cores.
  std::vector<TLinearBitmap> out(planes_.begin(), planes_.begin() + static_cast<ptrdiff_t>(sharpened_));
  const int32_t height = image_.Height();
  ParallelFor(
      0, static_cast<int32_t>(sharpened_) * height - 1,
      [&](int32_t index) {
        TLinearBitmap& plane = out[index / height];
        const int32_t y = index % height;
        AddBoosted(plane.RowAddress(y), highPass_[index / height].RowAt(y), k, plane.Width());
      },
      16);
  auto planeOut = [&](size_t i) -> const TLinearBitmap& { return i < sharpened_ ? out[i] : planes_[i]; };
  if (image_.PixelFormat() == TPixelFormat::Indexed8) {
    result = image_;  // keeps the palette
    for (int32_t y = 0; y < result.Height(); ++y)
      std::copy_n(out[0].RowAddress(y), result.Width(), result.RowAddress(y));
  } else if (separatePlanes_) {
    MergeRGB(planeOut(0), planeOut(1), planeOut(2), result);
  } else {
    MergeWithMatrix(planeOut(0), planeOut(1), planeOut(2), InverseYCbCrFullMatrix(), result);
  }
}

}  // namespace pixtrel
