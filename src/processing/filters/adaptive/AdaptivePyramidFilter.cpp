#include "processing/filters/adaptive/AdaptivePyramidFilter.h"

#include <cstdlib>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "processing/filters/adaptive/RoundedQuotient.h"

namespace pixtrel {

TAdaptivePyramidFilterProcess::TAdaptivePyramidFilterProcess(const uint8_t* source, TLinearBitmap& dest,
                                                             int32_t strength, int32_t radius,
                                                             const std::atomic<bool>* abort)
    : TAdaptiveRowProcess(abort), source_(source), dest_(dest), strength_(strength), radius_(radius) {
  // The window has to fit the offset tables and needs a centre with neighbours; a radius of 0
  // would also make the gradient scale below a division by zero.
  if (radius < 1 || radius > kMaxPyramidRadius) throw Exception("Pyramid window size must be 3 ... 15");
}

void TAdaptivePyramidFilterProcess::Execute() {
  const int32_t last = dest_.Height() - radius_ - 1;
  if (last < radius_ || dest_.Width() <= 2 * radius_) return;
  RunRows(radius_, last, 0);
}

void TAdaptivePyramidFilterProcess::FilterRow(int32_t y) {
  const int32_t r = radius_;
  const int32_t width = dest_.Width();
  const int64_t stride = width;
  // Sum of u^2 over one row of the window, halved: the gradient sums are scaled by its inverse.
  const double q = 1.0 / ((r * (r + 1) * (2 * r + 1)) / 2);
  uint8_t* out = dest_.RowAddress(y);
  for (int32_t x = r; x < width - r; ++x) {
    const uint8_t* centre = source_ + y * stride + x;
    int64_t sx = 0, sy = 0;
    for (int32_t t = -r; t <= r; ++t) {
      const uint8_t* row = centre + t * stride;
      int64_t rowSum = 0;
      for (int32_t u = -r; u <= r; ++u) {
        sx += u * row[u];
        rowSum += row[u];
      }
      sy += t * rowSum;
    }
    const int32_t gx = RoundToInt(static_cast<double>(std::llabs(sx)) * q);
    const int32_t gy = RoundToInt(static_cast<double>(std::llabs(sy)) * q);
    int64_t weightedSum = 0, weightSum = 0;
    for (int32_t t = -r; t <= r; ++t) {
      const int32_t rowWeight = strength_ - gy * std::abs(t);
      if (rowWeight <= 0) continue;
      const uint8_t* row = centre + t * stride;
      for (int32_t u = -r; u <= r; ++u) {
        const int32_t weight = rowWeight - gx * std::abs(u);
        if (weight <= 0) continue;
        weightedSum += int64_t(weight) * row[u];
        weightSum += weight;
      }
    }
    // Where no weight is positive the pixel keeps the value Dest already holds.
    if (weightSum > 0) out[x] = static_cast<uint8_t>(RoundedQuotient(weightedSum, weightSum));
  }
}

}  // namespace pixtrel
