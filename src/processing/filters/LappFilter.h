#pragma once
// The Lapp filter: isolated samples (few neighbours of the same value) are replaced by a randomly
// chosen direct neighbour, iteration after iteration, which removes speckle from images with
// large flat areas.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

inline constexpr int32_t kLappThreshold = 6;

// Each iteration scores the samples in memory order from the second pixel of the second row to
// the last pixel of the last-but-one row: +3 for each direct neighbour (right, left, below,
// above) of the same value, +2 for each diagonal one; the left and right neighbours at a row's
// ends belong to the neighbouring rows. A sample scoring below threshold becomes, in place, one
// of its direct neighbours drawn uniformly (0 right, 1 left, 2 below, 3 above) from a generator
// started at seed. Neighbours outside the image count as different. Images narrower or lower
// than 3 pixels are left alone. Bgr24 images with useLuma filter only the luma of the full-range
// YCbCr split; without it each channel is scored against the same channel of its neighbours.
// Indexed8 and Bgr24 only.
void LappFilter(TLinearBitmap& bitmap, int32_t iterations, int32_t threshold, bool useLuma, uint32_t seed);

}  // namespace pixtrel
