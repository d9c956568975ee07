/*
 * Fills, for each output plane, a table of coefficient times byte for all 256 values of each
 * input, and keeps the offset.
 */
#include "processing/color/MatrixTables.h"

namespace pixtrel {

TMatrixTables::TMatrixTables(const TColorMatrix& matrix) {
  for (int32_t k = 0; k < 3; ++k) {
    offsets_[k] = matrix[k][3];
    for (int32_t input = 0; input < 3; ++input)
      for (int32_t v = 0; v < 256; ++v) products_[k][input][v] = matrix[k][input] * v;
  }
}

}  // namespace pixtrel
