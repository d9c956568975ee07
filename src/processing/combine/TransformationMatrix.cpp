/*
 * Turns a 4 x 4 TMatrix into a colour matrix, rejecting other shapes and any bottom row other than
 * exactly 0 0 0 1. When asked, it inverts it and reports a singular or non-finite inverse as
 * non-invertible.
 */
#include "processing/combine/TransformationMatrix.h"

#include <cmath>

#include "base/Exceptions.h"
#include "maps/LinearSolve.h"

namespace pixtrel {

TColorMatrix TransformationColorMatrix(const TMatrix& matrix, bool inverse) {
  if (matrix.Rows() != 4 || matrix.Cols() != 4) throw Exception("Transformation matrix should be 4 x 4");
  TColorMatrix colorMatrix{};
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) colorMatrix[r][c] = matrix.Get(r + 1, c + 1);
  // Compared exactly, so a bottom entry of 1e-12 is refused.
  if (colorMatrix[3] != std::array<double, 4>{0, 0, 0, 1})
    throw Exception("Bottom row of transformation matrix should be [0 0 0 1]");
  if (!inverse) return colorMatrix;
  TColorMatrix inverted{};
  try {
    inverted = InvertColorMatrix(colorMatrix);
  } catch (const ESingularMatrix&) {
    throw Exception("Matrix is non-invertible");
  }
  // An ill-conditioned matrix can pass the pivot test and still give no usable inverse.
  for (const auto& row : inverted)
    for (double value : row)
      if (!std::isfinite(value)) throw Exception("Matrix is non-invertible");
  return inverted;
}

}  // namespace pixtrel
