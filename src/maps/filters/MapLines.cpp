/*
 * Maps the row, column, band and run loops onto ParallelFor ranges: the last index handed over is
 * one below the item count, and a count of zero or less returns before any call.
 */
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
  ForEachBand(width, kColumnBand, [&](int32_t first, int32_t count) {
    for (int32_t column = first; column < first + count; ++column) body(column);
  });
}

void ForEachBand(int32_t size, int32_t bandSize, const std::function<void(int32_t, int32_t)>& body) {
  if (size <= 0) return;
  // Rounds up: size 40 in bands of 16 gives 3 bands, and the last starts at 32 with a count of 8.
  const int32_t bands = (size + bandSize - 1) / bandSize;
  ParallelFor(0, bands - 1, [&](int32_t band) {
    const int32_t first = band * bandSize;
    body(first, std::min(bandSize, size - first));
  });
}

void ForEachRun(int32_t count, const std::function<void(int32_t, int32_t)>& body) {
  if (count <= 0) return;
  // Integer division splits the items evenly: count 10 over 4 runs gives items 0-1, 2-4, 5-6 and
  // 7-9.
  const int32_t runs = std::min(count, WorkerThreadCount(1, 16));
  ParallelFor(0, runs - 1, [&](int32_t run) { body(count * run / runs, count * (run + 1) / runs - 1); });
}

}  // namespace pixtrel
