#pragma once
// Local histogram equalisation: every pixel is mapped through the histogram of the square window
// around it, which spreads the local tones over the full range.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// For each pixel, the histogram of all channel values of the window (offsets as in MedianFilter,
// clipped to the image) maps each channel v of the pixel: when every counted value equals v, v
// stays; otherwise with cdf(v) = bins 0 ... v, total N and z = bins[0] / N the result is
// round((cdf(v) / N - z) / (1 - z) * 255). Indexed8 and Bgr24 only; the pixels are replaced at
// the end, so a failure leaves the bitmap as it was.
void LocalHistogramEqualization(TLinearBitmap& bitmap, int32_t windowSize);

}  // namespace pixtrel
