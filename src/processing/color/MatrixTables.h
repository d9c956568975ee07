#pragma once
// A colour matrix applied to byte inputs through tables of its products, for whole images.
// Gives exactly TransformToBytes's result: the same products, added in the same order, rounded
// halves to even.
#include <array>
#include <cstdint>

#include "processing/color/ColorMatrix.h"

namespace pixtrel {

class TMatrixTables {
public:
  explicit TMatrixTables(const TColorMatrix& matrix);

  TColorTriple Apply(uint8_t c0, uint8_t c1, uint8_t c2) const {
    return {Plane(0, c0, c1, c2), Plane(1, c0, c1, c2), Plane(2, c0, c1, c2)};
  }

private:
  uint8_t Plane(int32_t k, uint8_t c0, uint8_t c1, uint8_t c2) const {
    const double value = products_[k][0][c0] + products_[k][1][c1] + products_[k][2][c2] + offsets_[k];
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    // Adding and removing 1.5 x 2^52 leaves the nearest integer, halves to even, in the default
    // rounding mode: what std::nearbyint gives, without its library call.
    constexpr double kRoundingBias = 6755399441055744.0;
    return static_cast<uint8_t>((value + kRoundingBias) - kRoundingBias);
  }

  std::array<std::array<std::array<double, 256>, 3>, 3> products_;  // [plane][input][byte]
  std::array<double, 3> offsets_;
};

}  // namespace pixtrel
