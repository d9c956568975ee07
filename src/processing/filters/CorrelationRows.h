#pragma once
// Row kernel of the integer correlation engine: a span of output bytes, each the rounded sum of
// coefficient x sample over a list of taps, kept in vector registers from the first tap to the
// rounding. Two taps go through one 16-bit multiply-add instruction, and a tap may add two
// samples that share its coefficient. Integer sums are exact in any order, so every byte equals
// the one of a sum taken term by term.
#include <cstdint>
#include <span>

namespace pixtrel {

// Coefficient x (A[i] + B[i]), or Coefficient x A[i] when B is null. |Coefficient| < 2^15.
struct TRowTap {
  const uint8_t* a;
  const uint8_t* b;
  int32_t coefficient;
};

// How a sum S becomes a byte: clamp(Offset + round(Scale x S), 0, 255), halves to even. Shift in
// 1 ... 30 says that Scale is 2^-Shift and |Offset| <= 2^16, so integers do it; 0 goes through
// doubles.
struct TSumRounding {
  double scale;
  int32_t offset;
  int32_t shift;
};

// The rounding for Scale and Offset: the integer one when Scale is exactly 2^-N (N in 1 ... 30),
// |Offset| <= 2^16 and every sum up to LargestSum plus 2^(N-1) stays within 32 bits.
TSumRounding MakeSumRounding(double scale, int32_t offset, double largestSum);

// The byte of one sum (the rule above, for any sum whose scaled value is finite).
uint8_t RoundSum(int64_t sum, const TSumRounding& rounding);

// Out[i] for First <= i < Last: the rounded sum over the taps of their samples at index i.
// Every sum must fit in 32 bits and |Scale x S| stay below 2^51 (exact double rounding); Out
// must not overlap the samples.
void CorrelateSpan(std::span<const TRowTap> taps, int32_t first, int32_t last, const TSumRounding& rounding,
                   uint8_t* out);

}  // namespace pixtrel
