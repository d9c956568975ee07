#pragma once
// RoundHalfEven (Arithmetic.h) for pixel loops, where the library call would cost more than the
// arithmetic around it.
#include <algorithm>
#include <cstdint>

namespace pixtrel {

// Round, halves to even, for 0 <= Value < 2^52: adding 2^52 leaves no bits for a fraction, so
// the addition itself rounds (to nearest, halves to even) and the subtraction gives that
// integer back exactly.
inline double RoundHalfEvenNonNegative(double value) {
  constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
  return (value + kNoFractionBits) - kNoFractionBits;
}

// ClampByte(double) (Arithmetic.h) without its branches and library call, so that loops over it
// vectorise: NaN and values up to 0 give 0, values from 255 up give 255, others round halves to
// even.
inline uint8_t ClampByteQuick(double value) {
  const double clamped = std::min(255.0, std::max(0.0, value));  // NaN: max gives its first operand
  return static_cast<uint8_t>(static_cast<int32_t>(RoundHalfEvenNonNegative(clamped)));
}

}  // namespace pixtrel
