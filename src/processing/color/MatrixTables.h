#pragma once
// A colour matrix applied to byte inputs through tables of its products, for whole images.
// Gives exactly TransformToBytes's result: the same products, added in the same order, rounded
// halves to even.
#include <array>
#include <cstdint>

#include "base/PixelRounding.h"
#include "processing/color/ColorMatrix.h"

namespace pixtrel {

// One output plane of a colour matrix for one pixel, from the three products (coefficient x
// byte) and the offset: added in this order, then rounded halves to even into 0 ... 255 (NaN and
// values up to 0 give 0). The tables below and the vector loops of MatrixRows.h both end here,
// so that they give the same bytes.
[[gnu::always_inline]] inline uint8_t MatrixSumToByte(double product0, double product1, double product2,
                                                      double offset) {
  return ClampByteQuick(product0 + product1 + product2 + offset);
}

class TMatrixTables {
public:
  explicit TMatrixTables(const TColorMatrix& matrix);

  TColorTriple Apply(uint8_t c0, uint8_t c1, uint8_t c2) const {
    return {Plane(0, c0, c1, c2), Plane(1, c0, c1, c2), Plane(2, c0, c1, c2)};
  }

private:
  uint8_t Plane(int32_t k, uint8_t c0, uint8_t c1, uint8_t c2) const {
    return MatrixSumToByte(products_[k][0][c0], products_[k][1][c1], products_[k][2][c2], offsets_[k]);
  }

  std::array<std::array<std::array<double, 256>, 3>, 3> products_;  // [plane][input][byte]
  std::array<double, 3> offsets_;
};

}  // namespace pixtrel
