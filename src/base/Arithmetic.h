#pragma once
// The program's arithmetic conventions: round is halves-to-even, conversions to integers are
// checked, modulo of negative operands is Euclidean, byte results are clamped.
#include <cmath>
#include <cstdint>

namespace pixtrel {

// Nearest integer with halves to even (relies on the default round-to-nearest mode,
// which the program never changes).
inline double RoundHalfEven(double value) { return std::nearbyint(value); }

// Checked conversions: NaN, infinities and values outside the target range raise
// EInvalidOp "Invalid floating point operation".
int32_t RoundToInt(double value);  // round, halves to even
int64_t RoundToInt64(double value);
int32_t TruncToInt(double value);  // toward zero
int64_t TruncToInt64(double value);

// a mod b in 0..|b|-1 for any sign of a (b must not be 0).
inline int64_t EuclideanMod(int64_t a, int64_t b) {
  const int64_t r = a % b;
  return r < 0 ? r + (b < 0 ? -b : b) : r;
}

// Byte clamping: integers clamp directly; doubles round halves to even first.
inline uint8_t ClampByte(int64_t value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }
inline uint8_t ClampByte(double value) {
  if (!(value > 0.0)) return 0;  // also NaN
  if (value >= 255.0) return 255;
  return static_cast<uint8_t>(RoundHalfEven(value));
}

}  // namespace pixtrel
