/*
 * Copies the map into Out and smooths it in place along lines of samples: first each row forward
 * and backward with the horizontal edge map, then each column forward and backward with the
 * vertical edge map. Rows and columns are each spread over ParallelFor. SmoothLine walks Length
 * samples Step elements apart, so the same code serves rows (Step 1) and columns (Step Width,
 * starting at the column's top element).
 */
#include "processing/filters/adaptive/AdaptiveRecursiveSmooth.h"

#include <cstdint>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

// One line of Length samples Step elements apart, forward then backward, in place.
void SmoothLine(double* line, const double* edges, int32_t length, int64_t step, double a) {
  // Starting from the first sample makes the forward pass leave it unchanged, since (v e + v) / (e
  // + 1) = v. Example: e = 0.5, s = 10, next v = 40 gives (5 + 40) / 1.5 = 30; where the edge is
  // 1, e = 0 and s is just v.
  double s = line[0];
  for (int32_t i = 0; i < length; ++i) {
    const double e = a * (1 - edges[i * step]);
    s = (s * e + line[i * step]) / (e + 1);
    line[i * step] = s;
  }
  // The backward pass starts from the last forward result, so that sample is unchanged again.
  s = line[(length - 1) * step];
  for (int32_t i = length - 1; i >= 0; --i) {
    const double e = a * (1 - edges[i * step]);
    s = (s * e + line[i * step]) / (e + 1);
    line[i * step] = s;
  }
}

}  // namespace

void AdaptiveRecursiveSmooth(const TFloatMap& map, const TFloatMap& horizontalEdges, const TFloatMap& verticalEdges,
                             TFloatMap& out, double x) {
  const int32_t width = map.Width(), height = map.Height();
  if (horizontalEdges.Width() != width || horizontalEdges.Height() != height || verticalEdges.Width() != width ||
      verticalEdges.Height() != height)
    RaiseInvalidBitmapSize();
  out = map;
  // The copy comes first, so Out is the map even here; !(x > 0) also sends NaN this way.
  if (!(x > 0) || width == 0 || height == 0) return;
  const double a = x / 4;
  ParallelFor(0, height - 1, [&](int32_t y) { SmoothLine(out.RowAt(y), horizontalEdges.RowAt(y), width, 1, a); });
  ParallelFor(0, width - 1, [&](int32_t column) {
    SmoothLine(out.Elements() + column, verticalEdges.Elements() + column, height, width, a);
  });
}

}  // namespace pixtrel
