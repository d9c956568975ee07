#pragma once
// Halving: every 2 x 2 block of source pixels becomes one pixel.
#include "image/LinearBitmap.h"

namespace pixtrel {

// Dest becomes (W div 2) x (H div 2), each pixel per channel the mean of its 2 x 2 block:
// (a + b + c + d + 2) shr 2 for Gamma = 1, the gamma-correct mean of four otherwise. An odd last
// column or row is dropped; a source one pixel wide or high leaves Dest empty. 8-bit grey and
// 24-bit only (ELinearBitmap "Unsupported pixel format"). Dest must not be Source.
void HalveBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);

}  // namespace pixtrel
