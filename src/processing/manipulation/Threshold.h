#pragma once
// Binary threshold of every byte of an image.
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Every byte (each channel of a Bgr24 pixel) becomes 255 when it is greater than level, else 0.
// Works in dest (a copy of source first) or, without dest, in source. Indexed8 and Bgr24 only.
void Threshold(TLinearBitmap& source, int32_t level, TLinearBitmap* dest);

}  // namespace pixtrel
