#pragma once
// The user's 7 x 7 filter: integer coefficients at offsets dx, dy = -3 ... 3, a divisor and an
// offset added after the division. Coefficients are stored column by column: element
// 7 x (dx + 3) + (dy + 3), so seven consecutive elements form one column; the centre is element 24.
#include <array>
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

struct TFilterSpec {
  static constexpr int32_t kRadius = 3;
  static constexpr int32_t kSide = 7;

  std::array<int32_t, kSide * kSide> Coefficients{};
  double Divisor = 1;
  int32_t Offset = 0;

  static constexpr int32_t Index(int32_t dx, int32_t dy) { return kSide * (dx + kRadius) + (dy + kRadius); }
  int32_t& At(int32_t dx, int32_t dy) { return Coefficients[Index(dx, dy)]; }
  int32_t At(int32_t dx, int32_t dy) const { return Coefficients[Index(dx, dy)]; }
};

// All coefficients 0 except the centre 1; divisor 1, offset 0.
TFilterSpec EmptyFilterSpec();

// The sum of the coefficients, and the divisor "Auto set divisor" makes of it: the sum, or 1 when
// the sum is not positive.
int64_t CoefficientSum(const TFilterSpec& spec);
double AutoDivisor(const TFilterSpec& spec);

// The coefficient at (dx, dy) moves to (dy, -dx).
TFilterSpec RotateFilterSpec90(const TFilterSpec& spec);

// A divisor of 0 raises EZeroDivide "Floating point division by zero", a non-finite one EInvalidOp
// "Invalid floating point operation".
void CheckFilterDivisor(double divisor);

// Correlates Bitmap with the smallest window holding every non-zero coefficient and the centre,
// output = Offset + round(S / Divisor) (FilterBitmap). The divisor is checked first.
void ApplyFilterSpec(const TFilterSpec& spec, TLinearBitmap& bitmap, TLinearBitmap* dest, int32_t channel);

}  // namespace pixtrel
