#pragma once
// The running mean colour of a region as it grows, and a pixel's squared distance from it: the
// test by which the region fills and the selection wand take or refuse a pixel.
#include <array>
#include <cstdint>

namespace pixtrel {

// Each channel of the mean is the sum of the pixels taken so far divided by their count,
// truncated. It is kept as quotient and remainder, moved by the few steps a new pixel makes,
// so no division is done per pixel (a fill visits every pixel of the region).
class TRunningColorMean {
public:
  // Pixels are three bytes (blue, green, red as in Bgr24).
  void Start(const uint8_t* pixel) {
    for (int32_t c = 0; c < 3; ++c) {
      mean_[c] = pixel[c];
      remainder_[c] = 0;
    }
    count_ = 1;
  }
  void Add(const uint8_t* pixel) {
    ++count_;
    for (int32_t c = 0; c < 3; ++c) {
      // sum + pixel = mean * count + remainder, with 0 <= remainder < count.
      int64_t remainder = remainder_[c] + pixel[c] - mean_[c];
      int64_t mean = mean_[c];
      while (remainder >= count_) {
        remainder -= count_;
        ++mean;
      }
      while (remainder < 0) {
        remainder += count_;
        --mean;
      }
      mean_[c] = mean;
      remainder_[c] = remainder;
    }
  }
  int64_t DistanceSq(const uint8_t* pixel) const {
    int64_t distance = 0;
    for (int32_t c = 0; c < 3; ++c) {
      const int64_t d = pixel[c] - mean_[c];
      distance += d * d;
    }
    return distance;
  }

private:
  std::array<int64_t, 3> mean_{};
  std::array<int64_t, 3> remainder_{};
  int64_t count_ = 1;
};

}  // namespace pixtrel
