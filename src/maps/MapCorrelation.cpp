/*
 * Correlates a map with a kernel row by row across the cores. TCorrelation::Row applies the kernel
 * along the row where it fits inside the map, and uses the per-element reflected sum everywhere
 * else. TMatrix's Filter goes through a temporary result, because CorrelateMap must not write into
 * its own source.
 */
#include "maps/MapCorrelation.h"

#include <algorithm>
#include <vector>

#include "base/multicore/MultiCoreProcessing.h"
#include "maps/Matrix.h"

namespace pixtrel {

int32_t ReflectIndex(int64_t index, int32_t size) noexcept {
  // Folds until the index is inside. For example, size 3 and index -5: first 5, then 2*3-1-5 = 0.
  while (index < 0 || index >= size) {
    if (index < 0) index = -index;
    if (index >= size) index = 2 * int64_t{size} - 1 - index;
  }
  return static_cast<int32_t>(index);
}

namespace {

struct TCorrelation {
  const TFloatMap& source;
  const TMatrix& kernel;
  TFloatMap& dest;
  int32_t cx;
  int32_t cy;

  // One element with reflected coordinates.
  double BorderElement(int32_t x, int32_t y) const {
    double sum = 0;
    for (int32_t i = 0; i < kernel.Height(); ++i) {
      const double* sourceRow = source.RowAt(ReflectIndex(int64_t{y} + i - cy, source.Height()));
      const double* weights = kernel.RowAt(i);
      for (int32_t j = 0; j < kernel.Width(); ++j)
        sum += weights[j] * sourceRow[ReflectIndex(int64_t{x} + j - cx, source.Width())];
    }
    return sum;
  }

  // Row Y. Where the whole kernel lies inside the map the weights are applied along the row,
  // which adds each element's terms in the same (i, j) order as BorderElement.
  void Row(int32_t y) const {
    const int32_t width = source.Width();
    double* __restrict out = dest.RowAt(y);
    // The row is interior when every kernel row, from y - cy to y + (height - 1 - cy), lies inside
    // the map.
    const bool interiorRow = y - cy >= 0 && y + (kernel.Height() - 1 - cy) < source.Height();
    const int32_t firstInside = cx;
    // For width 10, kernel width 3 and cx 1, the interior columns run from 1 to 8, and each reads
    // columns x-1 to x+1.
    const int32_t lastInside = width - (kernel.Width() - cx);  // inclusive
    // A kernel wider or taller than the map leaves no interior, so every element takes the
    // reflected path.
    if (!interiorRow || firstInside > lastInside) {
      for (int32_t x = 0; x < width; ++x) out[x] = BorderElement(x, y);
      return;
    }
    for (int32_t x = 0; x < firstInside; ++x) out[x] = BorderElement(x, y);
    for (int32_t x = lastInside + 1; x < width; ++x) out[x] = BorderElement(x, y);
    // The row is zeroed and then accumulated in the order i, then j, which gives the same sums as
    // BorderElement.
    std::fill(out + firstInside, out + lastInside + 1, 0.0);
    for (int32_t i = 0; i < kernel.Height(); ++i) {
      const double* sourceRow = source.RowAt(y + i - cy);
      const double* weights = kernel.RowAt(i);
      for (int32_t j = 0; j < kernel.Width(); ++j) {
        const double weight = weights[j];
        const double* __restrict shifted = sourceRow + (j - cx);
        // The restrict qualifiers rely on Dest being a different map from Source.
        for (int32_t x = firstInside; x <= lastInside; ++x) out[x] += weight * shifted[x];
      }
    }
  }
};

}  // namespace

void CorrelateMap(const TFloatMap& source, const TMatrix& kernel, TFloatMap& dest) {
  dest.SetSize(source.Width(), source.Height());
  if (source.Empty()) return;
  if (kernel.Empty()) {
    // An empty kernel gives an all-zero result of the source's size.
    dest.ClearElements();
    return;
  }
  const TCorrelation correlation{source, kernel, dest, kernel.Width() / 2, kernel.Height() / 2};
  ParallelFor(
      0, source.Height() - 1, [&correlation](int32_t y) { correlation.Row(y); }, 2);
}

void TMatrix::Filter(const TMatrix& kernel) {
  TFloatMap result;
  CorrelateMap(*this, kernel, result);
  MoveFrom(result);
}

void TMatrix::FilterFrom(const TFloatMap& source, const TMatrix& kernel) {
  // Correlating into itself would overwrite rows that other rows still read, so Filter's temporary
  // is used.
  if (&source == this) {
    Filter(kernel);
    return;
  }
  CorrelateMap(source, kernel, *this);
}

}  // namespace pixtrel
