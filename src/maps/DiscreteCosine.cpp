#include "maps/DiscreteCosine.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace pixtrel {

namespace {

double Normalisation(int32_t k, int32_t n) { return std::sqrt((k == 0 ? 1.0 : 2.0) / n); }

// cos(pi j / 2N) for j = 0 ... 4N - 1: a whole turn, so any k (2m + 1) is looked up modulo 4N.
std::vector<double> QuarterCosines(int32_t n) {
  std::vector<double> table(static_cast<size_t>(4) * n);
  for (size_t j = 0; j < table.size(); ++j)
    table[j] = std::cos(std::numbers::pi * static_cast<double>(j) / (2.0 * n));
  return table;
}

template <class Sample>
void ForwardCosineTransform(const Sample* source, double* dest, int32_t n) {
  const std::vector<double> cosines = QuarterCosines(n);
  const int64_t turn = int64_t{4} * n;
  for (int32_t k = 0; k < n; ++k) {
    // Angle index k (2m + 1), advanced by 2k per sample.
    int64_t index = k;
    double sum = 0;
    for (int32_t m = 0; m < n; ++m) {
      sum += static_cast<double>(source[m]) * cosines[static_cast<size_t>(index)];
      index += 2 * k;
      if (index >= turn) index -= turn;
    }
    dest[k] = Normalisation(k, n) * sum;
  }
}

}  // namespace

void DCT1D(const double* source, double* dest, int32_t n) { ForwardCosineTransform(source, dest, n); }

void DCT1D(const uint8_t* source, double* dest, int32_t n) { ForwardCosineTransform(source, dest, n); }

void IDCT1D(const double* source, double* dest, int32_t n) {
  const std::vector<double> cosines = QuarterCosines(n);
  const int64_t turn = int64_t{4} * n;
  const double first = Normalisation(0, n);
  const double rest = Normalisation(1, n);
  for (int32_t m = 0; m < n; ++m) {
    // Angle index k (2m + 1), advanced by 2m + 1 per coefficient.
    const int64_t step = 2 * int64_t{m} + 1;
    int64_t index = 0;
    double sum = first * source[0];
    for (int32_t k = 1; k < n; ++k) {
      index += step;
      if (index >= turn) index -= turn;
      sum += rest * source[k] * cosines[static_cast<size_t>(index)];
    }
    dest[m] = sum;
  }
}

}  // namespace pixtrel
