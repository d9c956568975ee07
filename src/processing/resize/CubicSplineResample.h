#pragma once
// Resampling through the natural cubic spline of a line's samples.
#include <cstdint>
#include <vector>

#include "processing/resize/LineResampler.h"

namespace pixtrel {

// Knot k of an input line of n samples sits at k (m - 1) / (n - 1) on the output axis, and
// output j is the spline's value at j. The spline is C2 with second derivative 0 at both ends;
// its slopes solve a tridiagonal system that depends only on the knots, so the system is
// factorised once here and each line only substitutes. Lines too short for a spline: one sample
// gives a constant, two a straight line; a single output takes the spline's value at the
// line's centre.
class TCubicSplineResampleData : public TLineResampleData {
public:
  TCubicSplineResampleData(int32_t inputLength, int32_t outputLength);

  void ResampleLine(const float* input, float* output) const override;

private:
  // The slope at every knot of a line of three or more samples whose intervals have the
  // divided differences R.
  void Slopes(const std::vector<double>& r, std::vector<double>& slopes) const;

  int32_t outputLength_;
  std::vector<double> knots_;           // x of every knot
  std::vector<double> inverseSpacing_;  // 1 / the width of every interval
  std::vector<double> samplesAt_;       // where the outputs sample the spline
  // Forward elimination of the slope system for the interior knots.
  std::vector<double> lower_, upper_, inversePivot_;
};

class TCubicSplineResampler : public TLineResampler {
public:
  std::unique_ptr<TLineResampleData> Prepare(int32_t inputLength, int32_t outputLength) const override;
};

const TLineResampler& CubicSplineResampler();

}  // namespace pixtrel
