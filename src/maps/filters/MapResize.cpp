/*
 * Tile builds a new map, copies the source into each grid cell and then moves the new map into the
 * target. ResizeBilinear works out the source step of each column once. It then fills the target
 * rows in parallel from two neighbouring source rows and moves the new map in last. So resizing in
 * place reads the untouched source until the result is complete.
 */
#include "maps/filters/MapResize.h"

#include <cmath>
#include <limits>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

// Where target samples of one axis read the source: a start offset and a step.
struct TAxisSampling {
  double Start;
  double Step;
};

TAxisSampling AxisSampling(int32_t sourceSize, int32_t targetSize) {
  const double n = sourceSize;
  const double m = targetSize;
  // A single target sample reads source position 0.5: for n = 3 that is index 0 with fraction 0.5.
  if (targetSize <= 1) return {0.5, 0.0};
  if (targetSize < sourceSize) {
    const double e = m / n;
    // Example n = 4, m = 3: e = 0.75, start 0.25, step (3 - 0.5) / 2 = 1.25, so the positions are
    // 0.25, 1.5 and 2.75.
    if (e >= 0.5) return {1 - e, (n - 1 - 2 * (1 - e)) / (m - 1)};
    return {0.5, (n - 2) / (m - 1)};
  }
  return {0.0, (n - 1) / (m - 1)};
}

// The source index below a position and the weight of the next one. Positions at or beyond the
// last index read the last index alone.
struct TSourceStep {
  int32_t Index;
  double Fraction;
};

TSourceStep SourceStep(double position, int32_t sourceSize) {
  const double floor = std::floor(position);
  // This is checked before the negative case. With n = 4, position 3.2 gives index 3 and fraction
  // 0, so index 4 is never read.
  if (floor >= sourceSize - 1) return {sourceSize - 1, 0.0};
  if (floor < 0) return {0, 0.0};
  return {static_cast<int32_t>(floor), position - floor};
}

}  // namespace

void Tile(TFloatMap& map, int32_t countX, int32_t countY, TFloatMap* dest) {
  const int64_t width = int64_t{countX} * map.Width();
  const int64_t height = int64_t{countY} * map.Height();
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  // The sizes are formed in 64 bits, so a product beyond the 32-bit range is caught here instead
  // of wrapping.
  if (countX < 0 || countY < 0 || width > kLargest || height > kLargest) RaiseInvalidBitmapSize();
  CheckMapSize(width, height, map.ElementSize());
  TFloatMap tiled(static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (int32_t j = 0; j < countY; ++j)
    for (int32_t i = 0; i < countX; ++i) tiled.PlaceMap(map, i * map.Width(), j * map.Height());
  TFloatMap& target = dest != nullptr ? *dest : map;
  target.MoveFrom(tiled);
}

void ResizeBilinear(TFloatMap& map, int32_t newWidth, int32_t newHeight, TFloatMap* dest) {
  const bool inPlace = dest == nullptr || dest == &map;
  // Only the same-size in-place case returns early. A separate dest of the same size is still
  // filled, with start 0 and step 1, so it gets an exact copy.
  if (inPlace && newWidth == map.Width() && newHeight == map.Height()) return;
  CheckMapSize(newWidth, newHeight, map.ElementSize());
  const bool targetEmpty = newWidth == 0 || newHeight == 0;
  if (map.Empty() && !targetEmpty) RaiseInvalidBitmapSize();
  TFloatMap resized(newWidth, newHeight);
  if (!targetEmpty) {
    const TAxisSampling alongX = AxisSampling(map.Width(), newWidth);
    const TAxisSampling alongY = AxisSampling(map.Height(), newHeight);
    std::vector<TSourceStep> columns(static_cast<size_t>(newWidth));
    for (int32_t i = 0; i < newWidth; ++i) columns[i] = SourceStep(alongX.Start + i * alongX.Step, map.Width());
    const int32_t lastColumn = map.Width() - 1;
    ParallelFor(0, newHeight - 1, [&](int32_t j) {
      const TSourceStep row = SourceStep(alongY.Start + j * alongY.Step, map.Height());
      const double* upper = map.RowAt(row.Index);
      // On the last row the lower neighbour has weight 0; reading the same row keeps it in range.
      const double* lower = row.Index < map.Height() - 1 ? map.RowAt(row.Index + 1) : upper;
      const double fy = row.Fraction;
      double* out = resized.RowAt(j);
      for (int32_t i = 0; i < newWidth; ++i) {
        const TSourceStep column = columns[i];
        const int32_t q = column.Index;
        const double fx = column.Fraction;
        // At the last column the right neighbour would lie outside the row. Its weight is 0 there,
        // so only the vertical blend is used.
        if (q == lastColumn) {
          out[i] = (1 - fy) * upper[q] + fy * lower[q];
        } else {
          out[i] = (1 - fx) * (1 - fy) * upper[q] + fx * (1 - fy) * upper[q + 1] + (1 - fx) * fy * lower[q] +
                   fx * fy * lower[q + 1];
        }
      }
    });
  }
  TFloatMap& target = inPlace ? map : *dest;
  target.MoveFrom(resized);
}

}  // namespace pixtrel
