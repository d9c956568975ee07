#pragma once
// Resampling with a windowed-sinc kernel: each output sample is a normalised weighted sum of the
// input samples around its position.
#include <cstdint>
#include <vector>

#include "processing/resize/LineResampler.h"

namespace pixtrel {

// The kernels, of a single-precision distance in samples. Each is 1 within 1e-8 of 0.
float SincKernel(float x);      // sin(pi x) / (pi x), unwindowed
float Lanczos2Kernel(float x);  // 2 sin(pi x) sin(pi x / 2) / (pi x)^2 inside |x| < 2, else 0
float Lanczos3Kernel(float x);  // 3 sin(pi x) sin(pi x / 3) / (pi x)^2 inside |x| < 3, else 0

using TKernel = float (*)(float);

// The taps of every output sample for one pair of lengths. Output i sits at input position
// g = i x (n - 1) / (m - 1) (corner-aligned). Enlarging, taps j run from floor(g - s) to
// ceil(g + s) with weight K(j - g); reducing, the kernel is stretched by d = (n - 1) / (m - 1):
// taps from floor(g - s d) to ceil(g + s d), weight f K(f (j - g)) with f = 1 / d. A single
// output sits at the line's centre and is stretched over the whole line. Taps before the line
// read its first sample, taps past it the last. Each output's weights are divided by their sum
// (all 0 when the sum is not positive).
class TLineFilterResampleData : public TLineResampleData {
public:
  struct TTap {
    int32_t index;
    float weight;
  };

  TLineFilterResampleData(TKernel kernel, double support, int32_t inputLength, int32_t outputLength);

  // Output i = sum of weight x input[index] over its taps, in single precision, in tap order.
  void ResampleLine(const float* input, float* output) const override;

  const std::vector<TTap>& Taps(int32_t output) const { return taps_[static_cast<size_t>(output)]; }
  int32_t OutputLength() const { return static_cast<int32_t>(taps_.size()); }

private:
  std::vector<std::vector<TTap>> taps_;
};

class TFilterResampler : public TLineResampler {
public:
  TFilterResampler(TKernel kernel, double support) : kernel_(kernel), support_(support) {}
  std::unique_ptr<TLineResampleData> Prepare(int32_t inputLength, int32_t outputLength) const override;

private:
  TKernel kernel_;
  double support_;
};

// The three filters of the Resize dialog.
const TLineResampler& Lanczos2Resampler();  // support 2
const TLineResampler& Lanczos3Resampler();  // support 3
const TLineResampler& SincResampler();      // support 8

}  // namespace pixtrel
