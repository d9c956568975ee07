#include "processing/resize/CubicSplineResample.h"

#include <algorithm>

namespace pixtrel {

TCubicSplineResampleData::TCubicSplineResampleData(int32_t inputLength, int32_t outputLength)
    : outputLength_(outputLength), knots_(static_cast<size_t>(inputLength)) {
  const int32_t n = inputLength, m = outputLength;
  // With one output every knot would sit at 0; unit spacing and the centre keep the spline.
  const double spacing = m == 1 ? 1.0 : n == 1 ? 0.0 : static_cast<double>(m - 1) / (n - 1);
  for (int32_t k = 0; k < n; ++k) knots_[static_cast<size_t>(k)] = k * spacing;
  for (int32_t k = 0; k + 1 < n; ++k)
    inverseSpacing_.push_back(1 / (knots_[static_cast<size_t>(k + 1)] - knots_[static_cast<size_t>(k)]));
  for (int32_t j = 0; j < m; ++j) samplesAt_.push_back(m == 1 ? (n - 1) / 2.0 : j);
  if (n < 3) return;

  // Interior equation k (k = 1 .. n - 2):
  //   h_k b_{k-1} + 2 (h_{k-1} + h_k) b_k + h_{k-1} b_{k+1} = 3 (h_k r_{k-1} + h_{k-1} r_k),
  // with the natural ends b_0 = (3 r_0 - b_1) / 2 and b_{n-1} = (3 r_{n-2} - b_{n-2}) / 2
  // eliminated into the first and last equations.
  const auto h = [&](int32_t k) { return knots_[static_cast<size_t>(k + 1)] - knots_[static_cast<size_t>(k)]; };
  const int32_t unknowns = n - 2;
  lower_.resize(static_cast<size_t>(unknowns));
  upper_.resize(static_cast<size_t>(unknowns));
  inversePivot_.resize(static_cast<size_t>(unknowns));
  for (int32_t i = 0; i < unknowns; ++i) {
    const int32_t k = i + 1;
    double diagonal = 2 * (h(k - 1) + h(k));
    if (k == 1) diagonal -= 0.5 * h(1);
    if (k == n - 2) diagonal -= 0.5 * h(n - 3);
    const double below = i > 0 ? h(k) : 0, above = i + 1 < unknowns ? h(k - 1) : 0;
    const double previousUpper = i > 0 ? upper_[static_cast<size_t>(i - 1)] : 0;
    const double pivot = diagonal - below * previousUpper;
    lower_[static_cast<size_t>(i)] = below;
    inversePivot_[static_cast<size_t>(i)] = 1 / pivot;
    upper_[static_cast<size_t>(i)] = above / pivot;
  }
}

void TCubicSplineResampleData::Slopes(const std::vector<double>& r, std::vector<double>& slopes) const {
  const int32_t n = static_cast<int32_t>(knots_.size());
  const auto h = [&](int32_t k) { return knots_[static_cast<size_t>(k + 1)] - knots_[static_cast<size_t>(k)]; };
  const auto rk = [&](int32_t k) { return r[static_cast<size_t>(k)]; };
  const int32_t unknowns = n - 2;
  slopes.assign(static_cast<size_t>(n), 0);
  double* solution = slopes.data() + 1;  // the interior slopes, solved in place
  for (int32_t i = 0; i < unknowns; ++i) {
    const int32_t k = i + 1;
    double rhs = 3 * (h(k) * rk(k - 1) + h(k - 1) * rk(k));
    if (k == 1) rhs -= 1.5 * h(1) * rk(0);
    if (k == n - 2) rhs -= 1.5 * h(n - 3) * rk(n - 2);
    const double previous = i > 0 ? solution[i - 1] : 0;
    solution[i] = (rhs - lower_[static_cast<size_t>(i)] * previous) * inversePivot_[static_cast<size_t>(i)];
  }
  for (int32_t i = unknowns - 2; i >= 0; --i) solution[i] -= upper_[static_cast<size_t>(i)] * solution[i + 1];
  slopes[0] = (3 * rk(0) - slopes[1]) / 2;
  slopes[static_cast<size_t>(n - 1)] = (3 * rk(n - 2) - slopes[static_cast<size_t>(n - 2)]) / 2;
}

void TCubicSplineResampleData::ResampleLine(const float* input, float* output) const {
  const size_t n = knots_.size();
  if (n == 1) {
    std::fill(output, output + outputLength_, input[0]);
    return;
  }
  // Divided differences of the intervals, then the slopes (equal for a line of two samples).
  thread_local std::vector<double> r, slopes;
  r.resize(n - 1);
  for (size_t k = 0; k + 1 < n; ++k)
    r[k] = (static_cast<double>(input[k + 1]) - static_cast<double>(input[k])) * inverseSpacing_[k];
  if (n == 2)
    slopes.assign(2, r[0]);
  else
    Slopes(r, slopes);
  // The interval whose left knot is the last one at or before x, within the first and last
  // intervals; the sample points only grow, so the search walks on from the previous one.
  size_t i = 0;
  size_t cubicOf = n;  // the interval whose cubic b, c, e hold
  double b = 0, c = 0, e = 0;
  for (int32_t j = 0; j < outputLength_; ++j) {
    const double x = samplesAt_[static_cast<size_t>(j)];
    while (i + 2 < n && knots_[i + 1] <= x) ++i;
    if (cubicOf != i) {
      const double h = knots_[i + 1] - knots_[i], inverse = inverseSpacing_[i];
      b = slopes[i];
      e = (slopes[i + 1] + b - 2 * r[i]) * inverse * inverse;
      c = (r[i] - b) * inverse - h * e;
      cubicOf = i;
    }
    const double t = x - knots_[i];
    output[j] = static_cast<float>(input[i] + t * (b + t * (c + t * e)));
  }
}

std::unique_ptr<TLineResampleData> TCubicSplineResampler::Prepare(int32_t inputLength, int32_t outputLength) const {
  return std::make_unique<TCubicSplineResampleData>(inputLength, outputLength);
}

const TLineResampler& CubicSplineResampler() {
  static const TCubicSplineResampler resampler;
  return resampler;
}

}  // namespace pixtrel
