/*
 * Helpers for the 7 x 7 user filter. ApplyFilterSpec turns a spec into the smallest TIntegerKernel
 * holding its non-zero coefficients and its centre, with the origin at the centre, and runs
 * FilterBitmap with scale 1 / Divisor.
 */
#include "processing/filters/FilterSpec.h"

#include <algorithm>
#include <cmath>

#include "base/Exceptions.h"
#include "processing/filters/FilterBitmap.h"

namespace pixtrel {

TFilterSpec EmptyFilterSpec() {
  TFilterSpec spec;
  spec.At(0, 0) = 1;
  return spec;
}

int64_t CoefficientSum(const TFilterSpec& spec) {
  int64_t sum = 0;
  for (const int32_t k : spec.Coefficients) sum += k;
  return sum;
}

double AutoDivisor(const TFilterSpec& spec) {
  const int64_t sum = CoefficientSum(spec);
  // A zero-sum kernel such as a highpass would otherwise divide by 0; negative sums also give 1.
  return sum > 0 ? static_cast<double>(sum) : 1.0;
}

TFilterSpec RotateFilterSpec90(const TFilterSpec& spec) {
  TFilterSpec rotated = spec;
  for (int32_t dx = -TFilterSpec::kRadius; dx <= TFilterSpec::kRadius; ++dx)
    for (int32_t dy = -TFilterSpec::kRadius; dy <= TFilterSpec::kRadius; ++dy) rotated.At(dy, -dx) = spec.At(dx, dy);
  return rotated;
}

void CheckFilterDivisor(double divisor) {
  if (divisor == 0) throw EZeroDivide("Floating point division by zero");
  if (!std::isfinite(divisor)) throw EInvalidOp("Invalid floating point operation");
}

void ApplyFilterSpec(const TFilterSpec& spec, TLinearBitmap& bitmap, TLinearBitmap* dest, int32_t channel) {
  // Checked here so that a zero divisor raises EZeroDivide instead of reaching FilterBitmap as an
  // infinite scale.
  CheckFilterDivisor(spec.Divisor);
  // The window: every non-zero coefficient and always the centre.
  int32_t minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
  for (int32_t dx = -TFilterSpec::kRadius; dx <= TFilterSpec::kRadius; ++dx)
    for (int32_t dy = -TFilterSpec::kRadius; dy <= TFilterSpec::kRadius; ++dy)
      if (spec.At(dx, dy) != 0) {
        minDx = std::min(minDx, dx), maxDx = std::max(maxDx, dx);
        minDy = std::min(minDy, dy), maxDy = std::max(maxDy, dy);
      }
  // For example, if only (2, -1) is non-zero, x runs 0 ... 2 and y runs -1 ... 0: a 3 x 2 kernel
  // with origin (0, 1), filled row by row below.
  TIntegerKernel kernel{{}, maxDx - minDx + 1, maxDy - minDy + 1, -minDx, -minDy};
  for (int32_t dy = minDy; dy <= maxDy; ++dy)
    for (int32_t dx = minDx; dx <= maxDx; ++dx) kernel.Coefficients.push_back(spec.At(dx, dy));
  FilterBitmap(bitmap, kernel, dest, channel, spec.Offset, 1.0 / spec.Divisor);
}

}  // namespace pixtrel
