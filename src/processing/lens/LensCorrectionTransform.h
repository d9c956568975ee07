#pragma once
// The one-parameter radial lens model: a point's distance from the centre, relative to the image
// diagonal, scales its offset by 1 - K r^2. Negative K corrects barrel distortion (the edges of the
// picture are pushed outwards), positive K pincushion distortion.
#include <algorithm>

#include "processing/lens/BitmapTransformLookup.h"

namespace pixtrel {

class TLensCorrectionTransform : public TBitmapTransformLookup {
public:
  // Source and destination W x H; centre (0, 0) and strength 0 until the caller sets them.
  TLensCorrectionTransform(int32_t width, int32_t height);

  void SetCenter(double centerX, double centerY) {
    centerX_ = centerX;
    centerY_ = centerY;
  }
  // The strengths along x and y; the program always sets both to the same value. Strengths
  // beyond +-kMaxStrength act as that strength (far past any real lens), so that no square in
  // the model overflows.
  static constexpr double kMaxStrength = 1e6;
  void SetStrength(double k) { kx_ = ky_ = std::clamp(k, -kMaxStrength, kMaxStrength); }

  // From the photographed image to the corrected one.
  TPointD Transform(TPointD point) const override;
  // From the corrected image back into the photographed one (to first order the inverse of
  // Transform).
  TPointD InverseTransform(TPointD point) const override;
  void SampleRow(int32_t y, std::vector<TSamplePosition>& positions) const override;

private:
  double invDiagonal_;
  double centerX_ = 0;
  double centerY_ = 0;
  double kx_ = 0;
  double ky_ = 0;
};

}  // namespace pixtrel
