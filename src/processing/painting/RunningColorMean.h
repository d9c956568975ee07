#pragma once
// The running mean colour of a region as it grows, and a pixel's squared distance from it: the
// test by which the region fills and the selection wand take or refuse a pixel.
#include <array>
#include <cstdint>

namespace pixtrel {

class TRunningColorMean {
public:
  // Pixels are three bytes (blue, green, red as in Bgr24).
  void Start(const uint8_t* pixel) {
    for (int32_t c = 0; c < 3; ++c) sums_[c] = pixel[c];
    count_ = 1;
  }
  void Add(const uint8_t* pixel) {
    for (int32_t c = 0; c < 3; ++c) sums_[c] += pixel[c];
    ++count_;
  }
  // Squared RGB distance from the mean, each channel of the mean truncated to an integer.
  int64_t DistanceSq(const uint8_t* pixel) const {
    int64_t distance = 0;
    for (int32_t c = 0; c < 3; ++c) {
      const int64_t d = pixel[c] - sums_[c] / count_;
      distance += d * d;
    }
    return distance;
  }

private:
  std::array<int64_t, 3> sums_{};
  int64_t count_ = 1;
};

}  // namespace pixtrel
