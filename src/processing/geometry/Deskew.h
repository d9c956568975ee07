#pragma once
// Automatic straightening of scanned pages: the slant whose straight lines cut across the
// fewest changes of brightness (text lines, table rules) is taken as the page's skew.
#include <cstdint>

#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Candidate slants k x 0.5 degrees, k = -kDeskewSteps .. kDeskewSteps.
constexpr int32_t kDeskewSteps = 30;

// The score of slant Angle (radians): straight lines that descend round(tan Angle x width)
// rows across the row's bytes (every channel byte a sample) are laid over the image from above
// its top to below its bottom; the score is the variance of the lines' mean byte values.
// Lines with no sample inside the image are left out.
double DeskewScore(const TLinearBitmap& bitmap, double angle);

// The best slant of the candidates (radians): the highest score, a tie going to the smaller
// |k| and, for equal |k|, to the positive k; 0 when no slant scores above 0. Scored on all
// cores; the result does not depend on the thread count.
double FindSkewAngle(const TLinearBitmap& bitmap);

// Finds the skew and, when it is not 0, turns the bitmap by it (RotateBitmap with Gamma) onto
// Background (-1: the image's DominantColor). Returns the angle (radians); an image without
// pixels or with fewer than 3 bytes of them is left alone and gives 0.
double DeskewBitmap(TLinearBitmap& bitmap, int64_t background, double gamma);

}  // namespace pixtrel
