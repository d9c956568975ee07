/*
 * Builds, for one input and output length, the clamped input indices and normalised weights that
 * each output sample reads. The constructor does all the kernel evaluation, so ResampleLine only
 * sums weight times input and one prepared object serves every row or column of a plane.
 * TFilterResampler keeps a kernel and its support and passes them on from Prepare. The three
 * accessors return function-local static resamplers built on their first call.
 */
#include "processing/resize/FilterResample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pixtrel {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kNearZero = 1e-8f;

// a sin(pi x) sin(pi x / a) / (pi x)^2 inside |x| < a.
float LanczosKernel(float x, double a) {
  if (std::abs(x) < kNearZero) return 1;
  if (std::abs(x) >= a) return 0;
  const double px = kPi * x;
  return static_cast<float>(a * std::sin(px) * std::sin(px / a) / (px * px));
}

}  // namespace

float SincKernel(float x) {
  if (std::abs(x) < kNearZero) return 1;
  const double px = kPi * x;
  return static_cast<float>(std::sin(px) / px);
}

float Lanczos2Kernel(float x) { return LanczosKernel(x, 2); }
float Lanczos3Kernel(float x) { return LanczosKernel(x, 3); }

TLineFilterResampleData::TLineFilterResampleData(TKernel kernel, double support, int32_t inputLength,
                                                 int32_t outputLength)
    : taps_(static_cast<size_t>(outputLength)) {
  const int32_t n = inputLength, m = outputLength;
  // Distance between neighbouring output positions in input samples, and its inverse: for n = 5
  // and m = 3, step is 2 and scale is 0.5, so the outputs sit at 0, 2 and 4.
  double step = static_cast<double>(n - 1) / std::max(m - 1, 1);
  double scale = static_cast<double>(m - 1) / std::max(n - 1, 1);
  double firstPosition = 0;
  if (m == 1 && n > 1) {
    // A scale of 0 would give every weight 0: a single output stands for the whole line.
    firstPosition = (n - 1) / 2.0;
    scale = 1 / step;
  }
  const bool reducing = m < n;
  // Reducing widens the window by step so that each output covers the inputs between its
  // neighbours: Lanczos2 from 5 to 3 reaches 4 samples each way, and output 1 takes taps -2 to 6
  // weighted 0.5 K(0.5 (j - 2)).
  const double reach = reducing ? support * step : support;
  for (int32_t i = 0; i < m; ++i) {
    const double position = firstPosition + step * i;
    std::vector<TTap>& taps = taps_[static_cast<size_t>(i)];
    const int32_t first = static_cast<int32_t>(std::floor(position - reach));
    const int32_t last = static_cast<int32_t>(std::ceil(position + reach));
    double sum = 0;
    for (int32_t j = first; j <= last; ++j) {
      const float weight = reducing ? static_cast<float>(scale * kernel(static_cast<float>(scale * (j - position))))
                                    : kernel(static_cast<float>(j - position));
      // A tap past either end keeps its weight but reads the edge sample instead.
      taps.push_back({std::clamp(j, 0, n - 1), weight});
      sum += weight;
    }
    // Normalising makes the weights sum to 1, so a flat line stays flat.
    for (TTap& tap : taps) tap.weight = sum > 0 ? static_cast<float>(tap.weight / sum) : 0.0f;
  }
}

void TLineFilterResampleData::ResampleLine(const float* input, float* output) const {
  for (const std::vector<TTap>& taps : taps_) {
    float sum = 0;
    for (const TTap& tap : taps) sum += tap.weight * input[tap.index];
    *output++ = sum;
  }
}

std::unique_ptr<TLineResampleData> TFilterResampler::Prepare(int32_t inputLength, int32_t outputLength) const {
  return std::make_unique<TLineFilterResampleData>(kernel_, support_, inputLength, outputLength);
}

const TLineResampler& Lanczos2Resampler() {
  static const TFilterResampler resampler(Lanczos2Kernel, 2);
  return resampler;
}

const TLineResampler& Lanczos3Resampler() {
  static const TFilterResampler resampler(Lanczos3Kernel, 3);
  return resampler;
}

const TLineResampler& SincResampler() {
  static const TFilterResampler resampler(SincKernel, 8);
  return resampler;
}

}  // namespace pixtrel
