#pragma once
// The recursive (one-pole, IIR) smoothing and high-pass filters applied to 8-bit and 24-bit
// bitmaps, one byte plane at a time through a double map. 24-bit images are split into red, green
// and blue planes, filtered side by side and merged. Direction: kBothDirections (0), kRowsOnly
// (1), kColumnsOnly (2). Other formats raise ELinearBitmap "Unsupported pixel format". The result
// goes to Dest (which takes Source's palette) or replaces Source's pixels.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Smooth (RecursiveFilters.h) with strength Size, in linear light: samples expand through the
// power curve of Gamma before smoothing and compress through its inverse afterwards.
void SmoothBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double gamma, double size);

// With AbsoluteValue the edge magnitude, rendered over 0 ... X x 255 / (X + 1); without, the
// high-pass rendered over -d ... d with d = 10 X^2 / (X + 1), so that 0 becomes mid grey. X <= 0
// leaves the image unchanged.
void HighpassBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, bool absoluteValue, double x);

}  // namespace pixtrel
