#pragma once
// RoundHalfEven (Arithmetic.h) for pixel loops, where the library call would cost more than the
// arithmetic around it.
#include <cstdint>

namespace pixtrel {

// Round, halves to even, for 0 <= Value < 2^52: adding 2^52 leaves no bits for a fraction, so
// the addition itself rounds (to nearest, halves to even) and the subtraction gives that
// integer back exactly. Always inlined, also into loops compiled with options of their own.
[[gnu::always_inline]] inline double RoundHalfEvenNonNegative(double value) {
  constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
  return (value + kNoFractionBits) - kNoFractionBits;
}

// ClampByte(double) (Arithmetic.h) without its branches and library call, so that loops over it
// vectorise: NaN and values up to 0 give 0, values from 255 up give 255, others round halves to
// even. Plain comparisons rather than std::min and std::max (the same selections), so that a
// loop compiled with "no-trapping-math" can inline them and turn them into vector selections.
[[gnu::always_inline]] inline uint8_t ClampByteQuick(double value) {
  const double low = 0.0 < value ? value : 0.0;  // NaN: 0
  const double clamped = low < 255.0 ? low : 255.0;
  return static_cast<uint8_t>(static_cast<int32_t>(RoundHalfEvenNonNegative(clamped)));
}

}  // namespace pixtrel
