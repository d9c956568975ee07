#pragma once
// RoundHalfEven (Arithmetic.h) for pixel loops, where the library call would cost more than the
// arithmetic around it.

namespace pixtrel {

// Round, halves to even, for 0 <= Value < 2^52: adding 2^52 leaves no bits for a fraction, so
// the addition itself rounds (to nearest, halves to even) and the subtraction gives that
// integer back exactly.
inline double RoundHalfEvenNonNegative(double value) {
  constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
  return (value + kNoFractionBits) - kNoFractionBits;
}

}  // namespace pixtrel
