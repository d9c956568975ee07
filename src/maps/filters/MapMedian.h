#pragma once
// Median filter of a double map (matrices included).
#include <cstdint>

#include "maps/FloatMap.h"

namespace pixtrel {

// Every element becomes the median of the WindowSize x WindowSize window around it: columns
// x - w/2 ... x + w - w/2 - 1 and the same rows, clipped to the map. Of the window's n values the
// one of rank n/2 (0-based, increasing order; the upper median for even n) is taken. NaN counts
// as larger than every number. A window size below 1 counts as 1.
void MedianFilter(TFloatMap& map, int32_t windowSize);

}  // namespace pixtrel
