/*
 * Renders rows of doubles into bytes on a linear scale, four values per step with a scalar tail.
 * One inline body is compiled twice, once with AVX2 and once for the baseline, and a processor
 * check picks the copy on each call. TLinearScale works out Min and Range once, so every row
 * reuses them.
 */
#include "maps/LinearRendering.h"

#include <cmath>

#include "base/ProcessorFeatures.h"
#include "maps/filters/RecursiveQuads.h"

namespace pixtrel {

namespace {

using recursive_quads::Broadcast;
using recursive_quads::ClampRoundQuad;
using recursive_quads::LoadQuad;
using recursive_quads::TQuad;

// The levels of four values: the clamp of ClampRoundQuad gives 0 for NaN and below 0, 255 from
// 255 up, as the rendering asks.
[[gnu::always_inline]] inline TQuad LevelsOf(TQuad values, const TLinearScale& scale) {
  return ClampRoundQuad((values - Broadcast(scale.Min)) / Broadcast(scale.Range) * Broadcast(255));
}

[[gnu::always_inline]] inline void RenderRow(const double* values, int32_t width, const TLinearScale& scale,
                                             uint8_t* bytes, ptrdiff_t step) {
  using TIntQuad = int32_t __attribute__((vector_size(16)));
  constexpr int32_t kLanes = 4;
  int32_t x = 0;
  // Only full groups of four take the vector path: for width 10, x takes 0 and 4, and 8 and 9 are
  // left for the tail loop.
  for (; x + kLanes <= width; x += kLanes) {
    const TIntQuad levels = __builtin_convertvector(LevelsOf(LoadQuad(values + x), scale), TIntQuad);
    for (int32_t i = 0; i < kLanes; ++i) bytes[(x + i) * step] = static_cast<uint8_t>(levels[i]);
  }
  for (; x < width; ++x) {
    // The tail value is broadcast to every lane and lane 0 is kept, so tail bytes get the same
    // rounding and clamping as the vector lanes.
    const TQuad one = LevelsOf(Broadcast(values[x]), scale);
    bytes[x * step] = static_cast<uint8_t>(one[0]);
  }
}

// The target attribute compiles the always-inline body with AVX2 instructions in this copy only.
[[gnu::target("avx2")]] void RenderRowAvx2(const double* values, int32_t width, const TLinearScale& scale,
                                           uint8_t* bytes, ptrdiff_t step) {
  RenderRow(values, width, scale, bytes, step);
}
void RenderRowBaseline(const double* values, int32_t width, const TLinearScale& scale, uint8_t* bytes, ptrdiff_t step) {
  RenderRow(values, width, scale, bytes, step);
}

}  // namespace

// For min 5 and max 5 the difference is below 1e-8, so Min becomes 4 and Range 1, and the value 5
// renders as 255.
TLinearScale::TLinearScale(double min, double max)
    : Min(std::fabs(max - min) < 1e-8 ? max - 1 : min), Range(max - Min), AllZero(std::isinf(max)) {}

void RenderLinearRow(const double* values, int32_t width, const TLinearScale& scale, uint8_t* bytes, ptrdiff_t step) {
  // AllZero writes zeros without reading Values.
  if (scale.AllZero) {
    for (int32_t x = 0; x < width; ++x) bytes[x * step] = 0;
    return;
  }
  (ProcessorHasAvx2() ? RenderRowAvx2 : RenderRowBaseline)(values, width, scale, bytes, step);
}

}  // namespace pixtrel
