#include "processing/resize/CubicSplineResample.h"

#include <algorithm>

namespace pixtrel {

TCubicSplineResampleData::TCubicSplineResampleData(int32_t inputLength, int32_t outputLength)
    : outputLength_(outputLength), knots_(static_cast<size_t>(inputLength)) {
  const int32_t n = inputLength, m = outputLength;
  // With one output every knot would sit at 0; unit spacing and the centre keep the spline.
  const double spacing = m == 1 ? 1.0 : n == 1 ? 0.0 : static_cast<double>(m - 1) / (n - 1);
  for (int32_t k = 0; k < n; ++k) knots_[static_cast<size_t>(k)] = k * spacing;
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
  pivot_.resize(static_cast<size_t>(unknowns));
  for (int32_t i = 0; i < unknowns; ++i) {
    const int32_t k = i + 1;
    double diagonal = 2 * (h(k - 1) + h(k));
    if (k == 1) diagonal -= 0.5 * h(1);
    if (k == n - 2) diagonal -= 0.5 * h(n - 3);
    const double below = i > 0 ? h(k) : 0, above = i + 1 < unknowns ? h(k - 1) : 0;
    const double previousUpper = i > 0 ? upper_[static_cast<size_t>(i - 1)] : 0;
    const double pivot = diagonal - below * previousUpper;
    lower_[static_cast<size_t>(i)] = below;
    pivot_[static_cast<size_t>(i)] = pivot;
    upper_[static_cast<size_t>(i)] = above / pivot;
  }
}

void TCubicSplineResampleData::Slopes(const std::vector<double>& y, std::vector<double>& slopes) const {
  const int32_t n = static_cast<int32_t>(y.size());
  const auto h = [&](int32_t k) { return knots_[static_cast<size_t>(k + 1)] - knots_[static_cast<size_t>(k)]; };
  const auto r = [&](int32_t k) { return (y[static_cast<size_t>(k + 1)] - y[static_cast<size_t>(k)]) / h(k); };
  const int32_t unknowns = n - 2;
  std::vector<double> solution(static_cast<size_t>(unknowns));
  for (int32_t i = 0; i < unknowns; ++i) {
    const int32_t k = i + 1;
    double rhs = 3 * (h(k) * r(k - 1) + h(k - 1) * r(k));
    if (k == 1) rhs -= 1.5 * h(1) * r(0);
    if (k == n - 2) rhs -= 1.5 * h(n - 3) * r(n - 2);
    const double previous = i > 0 ? solution[static_cast<size_t>(i - 1)] : 0;
    solution[static_cast<size_t>(i)] =
        (rhs - lower_[static_cast<size_t>(i)] * previous) / pivot_[static_cast<size_t>(i)];
  }
  for (int32_t i = unknowns - 2; i >= 0; --i)
    solution[static_cast<size_t>(i)] -= upper_[static_cast<size_t>(i)] * solution[static_cast<size_t>(i + 1)];
  slopes.assign(static_cast<size_t>(n), 0);
  for (int32_t i = 0; i < unknowns; ++i) slopes[static_cast<size_t>(i + 1)] = solution[static_cast<size_t>(i)];
  slopes[0] = (3 * r(0) - slopes[1]) / 2;
  slopes[static_cast<size_t>(n - 1)] = (3 * r(n - 2) - slopes[static_cast<size_t>(n - 2)]) / 2;
}

void TCubicSplineResampleData::ResampleLine(const float* input, float* output) const {
  const int32_t n = static_cast<int32_t>(knots_.size());
  if (n == 1) {
    std::fill(output, output + outputLength_, input[0]);
    return;
  }
  const std::vector<double> y(input, input + n);
  std::vector<double> slopes;
  if (n == 2) {
    const double slope = (y[1] - y[0]) / (knots_[1] - knots_[0]);
    slopes = {slope, slope};
  } else {
    Slopes(y, slopes);
  }
  // The interval whose left knot is the last one at or before x, within the first and last
  // intervals; the sample points only grow, so the search walks on from the previous one.
  size_t i = 0;
  size_t cubicOf = knots_.size();  // the interval whose cubic b, c, e hold
  double b = 0, c = 0, e = 0;
  for (int32_t j = 0; j < outputLength_; ++j) {
    const double x = samplesAt_[static_cast<size_t>(j)];
    while (i + 2 < knots_.size() && knots_[i + 1] <= x) ++i;
    const double h = knots_[i + 1] - knots_[i];
    if (cubicOf != i) {
      const double r = (y[i + 1] - y[i]) / h;
      b = slopes[i];
      e = (slopes[i + 1] + b - 2 * r) / (h * h);
      c = (r - b) / h - h * e;
      cubicOf = i;
    }
    const double t = x - knots_[i];
    output[j] = static_cast<float>(y[i] + t * (b + t * (c + t * e)));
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
