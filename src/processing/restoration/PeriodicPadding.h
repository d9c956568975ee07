#pragma once
// Padding a plane to power-of-two sizes so that its Fourier transform sees a nearly periodic
// image: the new area takes the plane's mean, and short linear ramps soften the seams between
// the image, the mean and the wrapped-around opposite edge. The frequency filter pads its byte
// plane this way; the blind kernel estimate pads its double matrix the same way.
#include <cstdint>

#include "base/Arithmetic.h"

namespace pixtrel {

class TLinearBitmap;
class TFloatMap;

// The rounding a ramp sample gets when stored: bytes round halves to even, doubles stay as they are.
inline void StoreRampSample(uint8_t& sample, double value) { sample = ClampByte(RoundHalfEven(value)); }
inline void StoreRampSample(double& sample, double value) { sample = value; }

// Replaces the Count samples after Start (at Stride, 2 Stride, ...) by a straight line from the
// value at Start towards Target: the k-th becomes s + k (Target - s) / (Count + 1), accumulated by
// repeated addition of that step. Count 0 changes nothing.
template <typename Sample>
void RampToward(Sample* start, double target, int64_t stride, int32_t count) {
  const double first = static_cast<double>(*start);
  const double step = (target - first) / (count + 1);
  double value = first;
  for (int32_t k = 1; k <= count; ++k) {
    value += step;
    StoreRampSample(start[k * stride], value);
  }
}

// The seams of a plane of Width x Height already placed at the top left of a NewWidth x NewHeight
// buffer (row stride Stride) whose new area holds Mean: columns ramp down from the last image row
// towards the mean and, just above the bottom edge, towards the value of the first row; every row
// of the new height then does the same to the right. Each ramp is at most 8 samples.
template <typename Sample>
void SoftenPaddingSeams(Sample* data, int64_t stride, int32_t width, int32_t height, int32_t newWidth,
                        int32_t newHeight, double mean) {
  const int32_t verticalRamp = std::min(8, (newHeight - height) / 2);
  for (int32_t x = 0; x < width; ++x) {
    Sample* column = data + x;
    RampToward(column + (height - 1) * stride, mean, stride, verticalRamp);
    RampToward(column + (newHeight - verticalRamp - 1) * stride, static_cast<double>(column[0]), stride, verticalRamp);
  }
  const int32_t horizontalRamp = std::min(8, (newWidth - width) / 2);
  for (int32_t y = 0; y < newHeight; ++y) {
    Sample* row = data + y * stride;
    RampToward(row + width - 1, mean, 1, horizontalRamp);
    RampToward(row + newWidth - horizontalRamp - 1, static_cast<double>(row[0]), 1, horizontalRamp);
  }
}

// Unless both sizes of the Indexed8 Plane are powers of two: enlarges its canvas (anchored at the
// top left) to the next powers of two, fills the new area with the rounded mean of the plane and
// softens the seams.
void PadPlaneToPowerOfTwo(TLinearBitmap& plane);

// The same for a double map to Size x Size (Size at least its width and height), the mean not
// rounded.
void PadMapToSquare(TFloatMap& map, int32_t size);

}  // namespace pixtrel
