#pragma once
// Correction of radial lens distortion, with a strength per colour plane so that lateral
// chromatic aberration is corrected too.
#include "image/LinearBitmap.h"
#include "processing/lens/LensCorrectionTransform.h"

namespace pixtrel {

struct TLensParameters {
  double centerX = 0.5;  // the centre as fractions of the image width and height
  double centerY = 0.5;
  double red = 0;  // the strengths of the three planes (K of TLensCorrectionTransform)
  double green = 0;
  double blue = 0;
};

// The transform of an image of Width x Height with Parameters' centre and the given strength.
TLensCorrectionTransform LensTransform(int32_t width, int32_t height, const TLensParameters& parameters,
                                       double strength);

// Dest := Source corrected: every destination pixel samples Source bilinearly (fixed point, 1/256
// steps) at the lens transform's inverse image, with the centre at (W x CenterX, H x CenterY).
// A Bgr24 image whose red strength differs from green or blue gets each plane corrected with its
// own strength; otherwise every channel takes the red strength, and an 8-bit image keeps its
// palette (indexes are interpolated as numbers). Indexed8 and Bgr24 only (else "Unsupported
// pixel format"); images smaller than 2 x 2 are copied unchanged. Rows run over the cores.
void CorrectLensDistortion(const TLinearBitmap& source, TLinearBitmap& dest, const TLensParameters& parameters);

// The same in place.
void CorrectLensDistortion(TLinearBitmap& image, const TLensParameters& parameters);

}  // namespace pixtrel
