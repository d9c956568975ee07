#pragma once
// Lateral chromatic aberration: the strengths of the red and blue planes that make them match
// the corrected green plane inside a rectangle.
#include "image/LinearBitmap.h"
#include "image/PixelRect.h"
#include "processing/lens/LensCorrection.h"

namespace pixtrel {

struct TChromaticFit {
  TPixelRect rectangle;  // the selection moved into the corrected picture
  double red = 0;
  double blue = 0;
};

// Maps Selection's corners into the picture corrected with the green strength (rounded, clamped
// into the image) and tries green + i / 10000 for i = -500 .. 500 on red and on blue (side by
// side): the strength whose nearest-neighbour rendering of the plane inside the rectangle has
// the smallest sum of absolute differences to the rendered green plane wins (the first on a
// tie). Image is the uncorrected Bgr24 picture (else "Unsupported pixel format"). Raises "First
// select a rectangle in the region" when the selection, or what it maps to, is empty.
TChromaticFit FitRedBlueToGreen(const TLinearBitmap& image, const TLensParameters& parameters, TPixelRect selection);

}  // namespace pixtrel
