#pragma once
// Statistical image enhancement: each pixel's distance from its local mean is scaled by the ratio
// of the channel's global mean to the local standard deviation, which lifts detail in flat areas.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// The window size of the menu command.
inline constexpr int32_t kStatisticalBlockSize = 15;

// Per channel, with M the channel's mean over the whole image and, over the blockSize x
// blockSize window (offsets as in MedianFilter, clipped to the image), m the local mean and s the
// local standard deviation: a window summing to 0 gives 0; s = 0 gives round(m); otherwise
// clamp(round(m + (f - m) * k * M / s), 0, 255). Indexed8 and Bgr24 only.
void StatisticalEnhancement(TLinearBitmap& bitmap, int32_t blockSize, double k);

}  // namespace pixtrel
