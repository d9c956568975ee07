#include "processing/resize/WienerEnlarge.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/PixelRounding.h"
#include "image/GammaTable.h"
#include "image/ProgressUpdate.h"
#include "maps/FloatMap.h"
#include "maps/interpolation/WienerDouble.h"
#include "processing/color/ColorMatrix.h"
#include "processing/color/ColorPlanes.h"
#include "processing/resize/DoubleBitmap.h"
#include "processing/resize/ResizeBitmap.h"
#include "processing/resize/ResizeTarget.h"

namespace pixtrel {

namespace {

// Byte <-> linear value through the gamma curve; gamma 1 keeps the plain values and rounds.
class TGammaCurve {
public:
  explicit TGammaCurve(double gamma) {
    if (gamma != 1) table_.emplace(gamma);
  }
  double ToLinear(uint8_t value) const { return table_ ? table_->ToLinear(value) : value; }
  uint8_t FromLinear(double value) const {
    if (table_) return table_->FromLinear(value);
    if (!(value >= 0)) return 0;
    return value >= 255 ? 255 : static_cast<uint8_t>(RoundHalfEvenNonNegative(value));
  }

private:
  std::optional<TGammaTable> table_;
};

TFloatMap MapFromGray(const TLinearBitmap& gray, const TGammaCurve& curve) {
  TFloatMap map(gray.Width(), gray.Height());
  for (int32_t y = 0; y < gray.Height(); ++y) {
    const uint8_t* row = gray.Row(y);
    double* out = map.RowAt(y);
    for (int32_t x = 0; x < gray.Width(); ++x) out[x] = curve.ToLinear(row[x]);
  }
  return map;
}

void GrayFromMap(const TFloatMap& map, const TGammaCurve& curve, TLinearBitmap& gray) {
  gray.Allocate(map.Width(), map.Height(), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < map.Height(); ++y) {
    const double* row = map.RowAt(y);
    uint8_t* out = gray.Row(y);
    for (int32_t x = 0; x < map.Width(); ++x) out[x] = curve.FromLinear(row[x]);
  }
}

bool Covers(int32_t width, int32_t height, int32_t newWidth, int32_t newHeight) {
  return width >= newWidth && height >= newHeight;
}

// Each doubling may leave its last row and column unpredicted, and the next doubling spreads
// that band to 2m + 1: trim it away unless the new size needs those samples, then resample.
void TrimAndFinish(TLinearBitmap& plane, int32_t margin, int32_t newWidth, int32_t newHeight, double gamma) {
  const int32_t width = std::max(newWidth, plane.Width() - margin);
  const int32_t height = std::max(newHeight, plane.Height() - margin);
  plane.ResizeCanvas(width, height, 0, 0, 0);
  ResizeBitmapInPlace(plane, newWidth, newHeight, gamma);
}

void EnlargeGrayPlane(const TLinearBitmap& gray, int32_t newWidth, int32_t newHeight, double gamma, int32_t order,
                      TLinearBitmap& dest) {
  const TGammaCurve curve(gamma);
  TFloatMap map = MapFromGray(gray, curve);
  ProgressUpdate(1);
  int32_t margin = 0;
  while (!Covers(map.Width(), map.Height(), newWidth, newHeight)) {
    WienerDouble(map, order);
    margin = 2 * margin + 1;
  }
  GrayFromMap(map, curve, dest);
  TrimAndFinish(dest, margin, newWidth, newHeight, gamma);
}

void DoublePlane(TLinearBitmap& plane, int32_t newWidth, int32_t newHeight) {
  int32_t margin = 0;
  while (!Covers(plane.Width(), plane.Height(), newWidth, newHeight)) {
    TLinearBitmap doubled;
    DoubleBitmap(plane, doubled, 1);
    plane.MoveFrom(doubled);
    margin = 2 * margin + 1;
  }
  TrimAndFinish(plane, margin, newWidth, newHeight, 1);
}

void EnlargeColor(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, double gamma, int32_t order,
                  TLinearBitmap& dest) {
  TPlaneTriple planes = SplitPlanesWithMatrix(source, YCbCrFullMatrix);
  TLinearBitmap luma;
  EnlargeGrayPlane(planes[0], newWidth, newHeight, gamma, order, luma);
  DoublePlane(planes[1], newWidth, newHeight);
  DoublePlane(planes[2], newWidth, newHeight);
  MergeWithMatrix(luma, planes[1], planes[2], InverseYCbCrFullMatrix(), dest);
}

}  // namespace

void WienerEnlarge(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, double gamma, TLinearBitmap& dest,
                   int32_t order) {
  if (!source.HasImage() || source.Width() <= 0 || newWidth <= 0 || newHeight <= 0) {
    dest.Release();
    return;
  }
  RequireGrayOrColor(source);
  if (source.PixelFormat() == TPixelFormat::Bgr24) return EnlargeColor(source, newWidth, newHeight, gamma, order, dest);
  EnlargeGrayPlane(source, newWidth, newHeight, gamma, order, dest);
}

void WienerEnlargeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma, int32_t order) {
  TLinearBitmap enlarged;
  WienerEnlarge(bitmap, newWidth, newHeight, gamma, enlarged, order);
  bitmap.MoveFrom(enlarged);
}

}  // namespace pixtrel
