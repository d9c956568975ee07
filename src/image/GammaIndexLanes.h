#pragma once
// TGammaTable::FromLinear's table index of four double values at once, for loops that look up
// several bytes a step. Always inlined, so that an AVX2 caller gets one 256-bit register and a
// default caller two SSE2 ones, with the same indices. The values come by reference: clang
// refuses a 256-bit vector passed by value from AVX2 code to a function of the baseline target,
// whose calling convention for it differs.
#include <cstdint>

#include "image/GammaTable.h"

// The lanes only ever pass between inlined functions: the note that a baseline call would pass
// them differently does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace pixtrel {

using TLinearLanes = double __attribute__((vector_size(32)));
using TIndexLanes = int32_t __attribute__((vector_size(16)));

// Times 256, clamped to 0 .. kFromLinearLast (NaN gives 0) and rounded halves to even (adding
// 2^52 leaves no bits for a fraction). The table's entry at the index is FromLinear's byte, 255
// for values from the last index up included.
[[gnu::always_inline]] inline TIndexLanes FromLinearIndices(const TLinearLanes& linear) {
  const TLinearLanes zero = {}, last = zero + TGammaTable::kFromLinearLast, noFraction = zero + 4503599627370496.0;
  const TLinearLanes scaled = linear * 256;
  const TLinearLanes low = scaled >= zero ? scaled : zero;
  const TLinearLanes clamped = low < last ? low : last;
  return __builtin_convertvector((clamped + noFraction) - noFraction, TIndexLanes);
}

}  // namespace pixtrel
