#pragma once
// A line resampler turns lines of one input length into lines of one output length. It is
// prepared once per pair of lengths (the expensive part: filter taps or the spline's system)
// and then serves every row or column of a plane, from any number of threads.
#include <cstdint>
#include <memory>

namespace pixtrel {

// Resampling prepared for one input and one output length.
class TLineResampleData {
public:
  virtual ~TLineResampleData() = default;
  // Input holds the input length's samples, Output receives the output length's.
  virtual void ResampleLine(const float* input, float* output) const = 0;
};

// Prepares TLineResampleData for a pair of lengths (both at least 1).
class TLineResampler {
public:
  virtual ~TLineResampler() = default;
  virtual std::unique_ptr<TLineResampleData> Prepare(int32_t inputLength, int32_t outputLength) const = 0;
};

}  // namespace pixtrel
