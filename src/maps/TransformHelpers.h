#pragma once
// Fixed-size helpers for geometric transforms: 3 x 3 projective matrices and 4 x 4 affine
// matrices, both stored row by row.
#include <array>

namespace pixtrel {

using TMatrix3 = std::array<double, 9>;
using TMatrix4 = std::array<double, 16>;

void Identity3(TMatrix3& m) noexcept;
// Inverts M through its adjugate; false (M unchanged) when the determinant is zero.
bool Invert3(TMatrix3& m) noexcept;
// (X', Y') = ((m0 X + m1 Y + m2) w, (m3 X + m4 Y + m5) w) with w = 1 / (m6 X + m7 Y + m8).
void ApplyProjective(const TMatrix3& m, double x, double y, double& outX, double& outY) noexcept;

void Identity4(TMatrix4& m) noexcept;
// Result := inverse of the affine M (last row 0 0 0 1); false when its 3 x 3 block is singular.
bool InvertAffine4(const TMatrix4& m, TMatrix4& result) noexcept;

}  // namespace pixtrel
