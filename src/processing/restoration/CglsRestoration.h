#pragma once
// Restoration by conjugate-gradient least squares on the normal equations H^T H x = H^T g, where H
// is the correlation with the filter and g the observed image: each iteration moves the estimate x
// along a conjugate search direction p by the step alpha that minimises ||g - H x|| along it. The
// run starts from x = g and can continue any number of iterations at a time; N iterations in one
// call or in several give the same estimate.
#include <cstdint>
#include <vector>

#include "maps/Matrix.h"
#include "processing/restoration/RestorationFilter.h"

namespace pixtrel {

class TCglsRestoration {
public:
  // Checks the filter against the image (CheckRestorationFilter) and prepares the first
  // iteration: r = g - H g, p = H^T r.
  TCglsRestoration(const TMatrix& observed, TRestorationFilter filter);

  // Runs Count more iterations, reporting progress. Raises Exception "The restoration produced
  // invalid values (not a number or infinite)" when a step goes non-finite; the estimate is then
  // the one before that step. Once the gradient is exactly zero the estimate is the least-squares
  // solution and further iterations keep it (with step 0).
  void Iterate(int32_t count);

  const TMatrix& Estimate() const noexcept { return estimate_; }
  // The step length alpha of every iteration since the start.
  const std::vector<double>& StepLengths() const noexcept { return stepLengths_; }

private:
  // Dest := H Source, and Dest := H^T Source.
  void ApplyFilter(const TMatrix& source, TMatrix& dest) const;
  void ApplyAdjoint(const TMatrix& source, TMatrix& dest) const;
  void IterateOnce();

  TRestorationFilter filter_;
  TRestorationFilter reversed_;
  TMatrix estimate_;
  TMatrix residual_;
  TMatrix direction_;
  double gradientNorm_ = 0;
  std::vector<double> stepLengths_;
};

}  // namespace pixtrel
