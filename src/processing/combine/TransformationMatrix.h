#pragma once
// The colour matrix of "User transformation" in Combine images: a 4 x 4 matrix as a matrix file
// holds it (such as the T that the principal-component split shows), checked and optionally
// inverted.
#include "maps/Matrix.h"
#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// Matrix must be 4 x 4 ("Transformation matrix should be 4 x 4") with the bottom row exactly
// 0 0 0 1 ("Bottom row of transformation matrix should be [0 0 0 1]"). With Inverse the result
// is its inverse ("Matrix is non-invertible" when there is none).
TColorMatrix TransformationColorMatrix(const TMatrix& matrix, bool inverse);

}  // namespace pixtrel
