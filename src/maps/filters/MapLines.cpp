#include "maps/filters/MapLines.h"

#include <algorithm>

#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {
constexpr int32_t kMinRowBlock = 16;
// Columns of one task: 8 doubles or 16 singles fill a 64-byte cache line.
constexpr int32_t kColumnBand = 16;
}  // namespace

void ForEachRow(int32_t height, const std::function<void(int32_t)>& body) {
  if (height <= 0) return;
  ParallelFor(0, height - 1, body, kMinRowBlock);
}

void ForEachColumn(int32_t width, const std::function<void(int32_t)>& body) {
  if (width <= 0) return;
  const int32_t bands = (width + kColumnBand - 1) / kColumnBand;
  ParallelFor(0, bands - 1, [&](int32_t band) {
    const int32_t first = band * kColumnBand;
    const int32_t last = std::min(width, first + kColumnBand);
    for (int32_t column = first; column < last; ++column) body(column);
  });
}

}  // namespace pixtrel
