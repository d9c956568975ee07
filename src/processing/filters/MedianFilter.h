#pragma once
// Median filter over a square window clipped to the image: every channel of every pixel becomes
// the value of rank n div 2 (0-based) among the n window values, i.e. the median for odd n and the
// upper median for even n.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Window offsets run from -(windowSize div 2) to windowSize - (windowSize div 2) - 1 in both
// directions. Sizes below 2 change nothing (dest, when given, becomes a copy). The result goes to
// dest (same size, format and palette as bitmap) or, without dest, replaces bitmap's pixels.
// 8-bit channels only (Indexed8, Bgr24, Bgrx32); other formats raise "Unsupported pixel format".
void MedianFilter(TLinearBitmap& bitmap, int32_t windowSize, TLinearBitmap* dest = nullptr);

}  // namespace pixtrel
