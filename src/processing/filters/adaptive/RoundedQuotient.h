#pragma once
// Integer division rounded to the nearest integer, halves to even, for the weighted means of the
// adaptive filters: the exact form of RoundHalfEven(numerator / denominator) without a division
// in floating point.
#include <cstdint>

namespace pixtrel {

// Numerator >= 0, Denominator > 0.
inline int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
  const int64_t quotient = numerator / denominator;
  const int64_t twiceRemainder = 2 * (numerator - quotient * denominator);
  if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

}  // namespace pixtrel
