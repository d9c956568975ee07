/*
 * Keeps the image as float planes (one grey plane, or Y, Cb, Cr from Bgr24) and derives three
 * cached results from them: edge maps of the first plane, a high-pass of the first plane weighted
 * by those edges, and edge-stopped smoothed copies of every plane. UpdateEdges marks the other two
 * due, so Apply must call it first. Both later steps read edgesX_ and edgesY_. Apply then adds the
 * boosted high-pass to the smoothed first plane and turns the planes back into an image.
 */
#include "processing/filters/adaptive/AdaptiveSmoothSharpen.h"

#include <algorithm>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "maps/filters/RecursiveFilters.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/FloatPlanes.h"
#include "processing/filters/adaptive/AdaptiveRecursiveSmooth.h"
#include "processing/filters/adaptive/HighBoostGain.h"

namespace pixtrel {

TAdaptiveSmoothSharpen::TAdaptiveSmoothSharpen(const TLinearBitmap& image) : image_(image) {
  if (image.PixelFormat() == TPixelFormat::Indexed8) {
    planes_.resize(1);
    planes_[0].Assign(image);
  } else if (image.PixelFormat() == TPixelFormat::Bgr24) {
    planes_.resize(3);
    PlanesFromImage(image, planes_[0], planes_[1], YCbCrFullMatrix, planes_[2]);
  } else {
    RaiseUnsupportedPixelFormat();
  }
}

void TAdaptiveSmoothSharpen::UpdateEdges(double edgeDetection) {
  // Cleared before the work, so if EdgeMagnitude throws, the next call builds the edges again.
  if (haveEdges_ && edgeDetection == edgeDetection_) return;
  haveEdges_ = false;
  EdgeMagnitude(planes_[0], kBothDirections, &edgesX_, &edgesY_, edgeDetection);
  // With X <= 0 the magnitudes stay unscaled and uncapped.
  if (edgeDetection > 0) {
    // Scaled so that a step of about 100 / (X + 1) counts as a full edge. A tiny X would make the
    // scale overflow; capped, every step that is not practically 0 still counts as full.
    constexpr double kMaxScale = 1e200;
    // Scale is 0.01 (X + 1) / X, compared in multiplied form. Example: X = 1 gives 0.02, so a
    // magnitude of 50 becomes 1 and 25 becomes 0.5.
    const double scale = 0.01 * (edgeDetection + 1) >= kMaxScale * edgeDetection
                             ? kMaxScale
                             : 0.01 / edgeDetection * (edgeDetection + 1);
    for (TFloatMap* edges : {&edgesX_, &edgesY_}) {
      double* value = edges->Elements();
      for (int64_t i = 0, n = int64_t(edges->Width()) * edges->Height(); i < n; ++i)
        value[i] = std::min(value[i] * scale, 1.0);
    }
  }
  haveEdges_ = true;
  edgeDetection_ = edgeDetection;
  highPassDue_ = true;
  smoothDue_ = true;
  ++edgeRuns_;
}

void TAdaptiveSmoothSharpen::UpdateHighPass(double edgeDetection) {
  // Only UpdateEdges sets the flag. Apply calls this only while Sharpen > 0, so a due high-pass
  // can wait over several calls.
  if (!highPassDue_) return;
  const double x = edgeDetection / 2;
  HighPass(planes_[0], kBothDirections, &highPassX_, &highPassY_, x);
  if (x > 0) {
    double* hx = highPassX_.Elements();
    double* hy = highPassY_.Elements();
    const double* ex = edgesX_.Elements();
    const double* ey = edgesY_.Elements();
    for (int64_t i = 0, n = int64_t(highPassX_.Width()) * highPassX_.Height(); i < n; ++i) {
      // Weighting by edge strength makes sharpening act mainly at edges; both maps come from the
      // first plane and have its size.
      hx[i] *= ex[i];
      hy[i] *= ey[i];
    }
  }
  highPassDue_ = false;
  ++highPassRuns_;
}

void TAdaptiveSmoothSharpen::UpdateSmoothed(double smooth) {
  // Redone when the edges changed or the smooth value changed.
  if (!smoothDue_ && smooth == smooth_) return;
  smoothed_.resize(planes_.size());
  for (size_t i = 0; i < planes_.size(); ++i)
    AdaptiveRecursiveSmooth(planes_[i], edgesX_, edgesY_, smoothed_[i], smooth);
  smooth_ = smooth;
  smoothDue_ = false;
  ++smoothRuns_;
}

void TAdaptiveSmoothSharpen::Apply(const TSmoothSharpenParams& params, TLinearBitmap& result) {
  UpdateEdges(params.EdgeDetection);
  if (params.Sharpen > 0) UpdateHighPass(params.EdgeDetection);
  UpdateSmoothed(params.Smooth);
  // A copy, so the cached smoothed plane stays unsharpened for later calls.
  TFloatMap first = smoothed_[0];
  const double e = params.EdgeDetection / 2;
  // This is the same condition under which the high-pass was built and weighted.
  if (e > 0 && params.Sharpen > 0) {
    const double a = HighBoostGain(params.Sharpen, e);
    double* value = first.Elements();
    const double* hx = highPassX_.Elements();
    const double* hy = highPassY_.Elements();
    for (int64_t i = 0, n = int64_t(first.Width()) * first.Height(); i < n; ++i) value[i] += a * hx[i] + a * hy[i];
  }
  if (planes_.size() == 3) {
    ImageFromPlanes(first, smoothed_[1], smoothed_[2], InverseYCbCrFullMatrix(), result);
    return;
  }
  // The image is copied for its size and palette, then every pixel is overwritten with the clamped
  // value.
  result = image_;  // keeps the palette
  for (int32_t y = 0; y < result.Height(); ++y) {
    const double* in = first.RowAt(y);
    uint8_t* out = result.RowAddress(y);
    for (int32_t x = 0; x < result.Width(); ++x) out[x] = ClampByte(in[x]);
  }
}

void TAdaptiveSmoothSharpen::ShowEdges(double edgeDetection, TLinearBitmap& result) {
  UpdateEdges(edgeDetection);
  result.Allocate(image_.Width(), image_.Height(), TPixelFormat::Indexed8);
  std::copy_n(kGrayPalette.data(), kPaletteEntryCount, result.Palette());
  for (int32_t y = 0; y < result.Height(); ++y) {
    const double* ex = edgesX_.RowAt(y);
    const double* ey = edgesY_.RowAt(y);
    uint8_t* out = result.RowAddress(y);
    // The stronger of the two directions, 0 ... 1 after scaling, is mapped to 0 ... 255; unscaled
    // values above 1 clamp to 255.
    for (int32_t x = 0; x < result.Width(); ++x) out[x] = ClampByte(std::max(ex[x], ey[x]) * 255);
  }
}

}  // namespace pixtrel
