#include "processing/filters/ChannelRendering.h"

#include <cmath>
#include <cstddef>

#include "base/ProcessorFeatures.h"
#include "maps/filters/RecursiveQuads.h"

namespace pixtrel {

namespace {

using recursive_quads::Broadcast;
using recursive_quads::ClampRoundQuad;
using recursive_quads::LoadQuad;
using recursive_quads::TQuad;

// The scale of the rendering, as ToBitmap settles it: a range too small to divide by becomes 1
// wide, an infinite top renders everything as 0.
struct TLinearScale {
  double Min;
  double Range;
  bool AllZero;
  TLinearScale(double min, double max)
      : Min(std::fabs(max - min) < 1e-8 ? max - 1 : min), Range(max - Min), AllZero(std::isinf(max)) {}
};

// The levels of four values: ClampRound(Level, 255) of MapRendering, which gives the bytes of
// ClampRoundQuad for every value, NaN included (both give 0 for it).
[[gnu::always_inline]] inline TQuad LevelsOf(TQuad values, const TLinearScale& scale) {
  return ClampRoundQuad((values - Broadcast(scale.Min)) / Broadcast(scale.Range) * Broadcast(255));
}

[[gnu::always_inline]] inline void RenderRow(const double* values, int32_t width, const TLinearScale& scale,
                                             uint8_t* bytes, ptrdiff_t step) {
  using TIntQuad = int32_t __attribute__((vector_size(16)));
  constexpr int32_t kLanes = 4;
  int32_t x = 0;
  for (; x + kLanes <= width; x += kLanes) {
    const TIntQuad levels = __builtin_convertvector(LevelsOf(LoadQuad(values + x), scale), TIntQuad);
    for (int32_t i = 0; i < kLanes; ++i) bytes[(x + i) * step] = static_cast<uint8_t>(levels[i]);
  }
  for (; x < width; ++x) {
    const TQuad one = LevelsOf(Broadcast(values[x]), scale);
    bytes[x * step] = static_cast<uint8_t>(one[0]);
  }
}

[[gnu::always_inline]] inline void RenderRows(const double* rows, int32_t width, int32_t count,
                                              const TLinearScale& scale, const TByteChannel& channel,
                                              int32_t firstRow) {
  for (int32_t y = 0; y < count; ++y)
    RenderRow(rows + static_cast<ptrdiff_t>(y) * width, width, scale, channel.Row(firstRow + y), channel.Step);
}

[[gnu::target("avx2")]] void RenderRowsAvx2(const double* rows, int32_t width, int32_t count, const TLinearScale& scale,
                                            const TByteChannel& channel, int32_t firstRow) {
  RenderRows(rows, width, count, scale, channel, firstRow);
}
void RenderRowsBaseline(const double* rows, int32_t width, int32_t count, const TLinearScale& scale,
                        const TByteChannel& channel, int32_t firstRow) {
  RenderRows(rows, width, count, scale, channel, firstRow);
}

}  // namespace

void RenderRowsIntoChannel(const double* rows, int32_t width, int32_t count, double min, double max,
                           const TByteChannel& channel, int32_t firstRow) {
  const TLinearScale scale(min, max);
  if (scale.AllZero) {
    for (int32_t y = 0; y < count; ++y)
      for (int32_t x = 0; x < width; ++x) channel.Row(firstRow + y)[static_cast<ptrdiff_t>(x) * channel.Step] = 0;
    return;
  }
  (ProcessorHasAvx2() ? RenderRowsAvx2 : RenderRowsBaseline)(rows, width, count, scale, channel, firstRow);
}

void RenderMapIntoChannel(const TFloatMap& map, double min, double max, const TByteChannel& channel, int32_t firstRow) {
  RenderRowsIntoChannel(map.Elements(), map.Width(), map.Height(), min, max, channel, firstRow);
}

}  // namespace pixtrel
