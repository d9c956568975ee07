/*
 * Provides fixed-size transform math on row-major arrays. Invert3 inverts a 3 x 3 matrix through
 * its cofactors, taking products in long double and leaving the matrix untouched when the
 * determinant is zero. ApplyProjective maps a point through a 3 x 3 homography. InvertAffine4
 * inverts the 3 x 3 linear block with Invert3 and then derives the translation column.
 */
#include "maps/TransformHelpers.h"

namespace pixtrel {

namespace {
// a d - b c with the products in extended precision.
double Cofactor(double a, double b, double c, double d) {
  return static_cast<double>(static_cast<long double>(a) * d - static_cast<long double>(b) * c);
}
}  // namespace

void Identity3(TMatrix3& m) noexcept { m = {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

bool Invert3(TMatrix3& m) noexcept {
  // c[3 i + j] is the signed cofactor of element (i, j).
  const TMatrix3 c = {
      Cofactor(m[4], m[5], m[7], m[8]),  -Cofactor(m[3], m[5], m[6], m[8]), Cofactor(m[3], m[4], m[6], m[7]),
      -Cofactor(m[1], m[2], m[7], m[8]), Cofactor(m[0], m[2], m[6], m[8]),  -Cofactor(m[0], m[1], m[6], m[7]),
      Cofactor(m[1], m[2], m[4], m[5]),  -Cofactor(m[0], m[2], m[3], m[5]), Cofactor(m[0], m[1], m[3], m[4])};
  // The determinant is expanded along the first row.
  const double det = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
  // Only an exactly zero determinant is refused; a nearly singular matrix gives very large
  // entries.
  if (det == 0) return false;
  const double reciprocal = 1 / det;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) m[3 * r + k] = c[3 * k + r] * reciprocal;  // transposed cofactors
  return true;
}

void ApplyProjective(const TMatrix3& m, double x, double y, double& outX, double& outY) noexcept {
  const double w = 1 / (m[6] * x + m[7] * y + m[8]);
  outX = (m[0] * x + m[1] * y + m[2]) * w;
  outY = (m[3] * x + m[4] * y + m[5]) * w;
}

void Identity4(TMatrix4& m) noexcept { m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

bool InvertAffine4(const TMatrix4& m, TMatrix4& result) noexcept {
  TMatrix3 block = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
  if (!Invert3(block)) return false;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) result[4 * i + k] = block[3 * i + k];
    // The inverse translation is -B^-1 t, where t is (m3, m7, m11). A pure shift by (5, 0, 0)
    // gives (-5, 0, 0).
    result[4 * i + 3] = -(m[3] * block[3 * i] + m[7] * block[3 * i + 1] + m[11] * block[3 * i + 2]);
  }
  // The last row of M is never read; the result's last row is always set to 0 0 0 1.
  result[12] = result[13] = result[14] = 0;
  result[15] = 1;
  return true;
}

}  // namespace pixtrel
