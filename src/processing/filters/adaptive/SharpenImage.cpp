#include "processing/filters/adaptive/SharpenImage.h"

#include <algorithm>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "maps/filters/RecursiveFilters.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/adaptive/HighBoostGain.h"

namespace pixtrel {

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
  ParallelFor(0, static_cast<int32_t>(sharpened_) - 1, [&](int32_t i) {
    highPass_[i].Assign(planes_[i]);
    HighPass(highPass_[i], kBothDirections, nullptr, nullptr, x);
  });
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
  std::vector<TLinearBitmap> out(planes_.begin(), planes_.end());
  ParallelFor(0, static_cast<int32_t>(sharpened_) - 1, [&](int32_t i) {
    TLinearBitmap& plane = out[i];
    const TFloatMap& highPass = highPass_[i];
    for (int32_t y = 0; y < plane.Height(); ++y) {
      uint8_t* row = plane.RowAddress(y);
      const double* h = highPass.RowAt(y);
      for (int32_t x = 0; x < plane.Width(); ++x) row[x] = ClampByte(k * h[x] + row[x]);
    }
  });
  if (image_.PixelFormat() == TPixelFormat::Indexed8) {
    result = image_;  // keeps the palette
    for (int32_t y = 0; y < result.Height(); ++y)
      std::copy_n(out[0].RowAddress(y), result.Width(), result.RowAddress(y));
  } else if (separatePlanes_) {
    MergeRGB(out[0], out[1], out[2], result);
  } else {
    MergeWithMatrix(out[0], out[1], out[2], InverseYCbCrFullMatrix(), result);
  }
}

}  // namespace pixtrel
