/*
 * Restores an image by conjugate-gradient least squares. The estimate, residual, search direction
 * and squared gradient norm persist between calls to Iterate. The constructor sets them from the
 * observed image. Each IterateOnce computes all new values in temporaries, checks them, and only
 * then updates the state, so a non-finite step raises with the state left as it was. H applies the
 * first kernel and then the optional second; the adjoint applies their reversed copies.
 */
#include "processing/restoration/CglsRestoration.h"

#include <cmath>
#include <utility>

#include "base/Exceptions.h"
#include "image/ProgressUpdate.h"

namespace pixtrel {

namespace {

// Correlating with the kernel turned end for end serves as the adjoint of correlating with the
// kernel.
TMatrix Reversed(const TMatrix& kernel) {
  TMatrix reversed;
  reversed.Reverse(&kernel);
  return reversed;
}

[[noreturn]] void RaiseInvalidValues() {
  throw Exception("The restoration produced invalid values (not a number or infinite)");
}

}  // namespace

TCglsRestoration::TCglsRestoration(const TMatrix& observed, TRestorationFilter filter) : filter_(std::move(filter)) {
  CheckRestorationFilter(filter_, observed.Cols(), observed.Rows());
  reversed_.first = Reversed(filter_.first);
  if (filter_.second) reversed_.second = Reversed(*filter_.second);
  estimate_ = observed;
  // This gives residual_ = H g, and the subtraction turns it into g - H g.
  ApplyFilter(estimate_, residual_);
  residual_.SubtractFrom(estimate_);
  ApplyAdjoint(residual_, direction_);
  // Since p starts as the gradient H^T r, its sum of squares is the first squared gradient norm.
  gradientNorm_ = direction_.SumOfSquares();
  if (!std::isfinite(gradientNorm_)) RaiseInvalidValues();
}

void TCglsRestoration::ApplyFilter(const TMatrix& source, TMatrix& dest) const {
  dest.FilterFrom(source, filter_.first);
  if (filter_.second) dest.Filter(*filter_.second);
}

void TCglsRestoration::ApplyAdjoint(const TMatrix& source, TMatrix& dest) const {
  dest.FilterFrom(source, reversed_.first);
  if (reversed_.second) dest.Filter(*reversed_.second);
}

void TCglsRestoration::Iterate(int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    IterateOnce();
    // Example: with count 4 the reported progress is 25, 50, 75 and 100. The 64-bit product cannot
    // overflow.
    ProgressUpdate(static_cast<int32_t>(static_cast<int64_t>(k + 1) * 100 / count));
  }
}

void TCglsRestoration::IterateOnce() {
  const double previousNorm = gradientNorm_;
  if (previousNorm == 0) {
    // Already at the least-squares solution: alpha would be 0 / 0.
    stepLengths_.push_back(0);
    return;
  }
  TMatrix filtered;
  ApplyFilter(direction_, filtered);
  // Alpha is ||s||^2 / ||H p||^2. If H p is all zero, alpha is infinite and the step raises.
  const double alpha = previousNorm / filtered.SumOfSquares();
  if (!std::isfinite(alpha)) RaiseInvalidValues();
  TMatrix residual(residual_);
  residual.SubtractScaled(filtered, alpha);
  TMatrix gradient;
  ApplyAdjoint(residual, gradient);
  const double norm = gradient.SumOfSquares();
  if (!std::isfinite(norm)) RaiseInvalidValues();
  // Only now, with every value finite, does the state move on.
  estimate_.AddScaled(direction_, alpha);
  residual_.MoveFrom(residual);
  // The new direction is p = (norm / previousNorm) p + s, which keeps the search directions
  // conjugate.
  direction_.Scale(norm / previousNorm);
  direction_.Add(gradient);
  gradientNorm_ = norm;
  stepLengths_.push_back(alpha);
}

}  // namespace pixtrel
