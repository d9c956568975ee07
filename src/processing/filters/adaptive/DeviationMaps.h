#pragma once
// The local-deviation maps that shape the adaptive Gauss kernel, and the helper that computes the
// two of them side by side.
#include <cstdint>
#include <functional>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Along rows (Horizontal) or down columns: Map becomes an Indexed8 bitmap of the source's size,
// filled with 255; for every run of WindowSize pixels that fits in the image, round(2 s) (s the
// standard deviation of the run) is stored at the run's centre when it is below 255. Source holds
// packed rows of Width x Height bytes.
void RawDeviationMap(const uint8_t* source, int32_t width, int32_t height, int32_t windowSize, bool horizontal,
                     TLinearBitmap& map);

// RawDeviationMap smoothed with the normalised WindowSize x WindowSize kernel
// exp(-(d / (WindowSize / 2))^2), so that the kernel shape changes gradually from pixel to pixel.
void DeviationMap(const uint8_t* source, int32_t width, int32_t height, int32_t windowSize, bool horizontal,
                  TLinearBitmap& map);

// Runs First and Second on two threads and waits for both. When either fails, its error is
// raised (the first's when both fail) only after both threads have ended, so nothing they use
// goes away while one still runs.
void RunBothJoined(const std::function<void()>& first, const std::function<void()>& second);

}  // namespace pixtrel
