#pragma once
// Number of distinct colours of an image.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Bgr24 and Bgrx32: distinct (blue, green, red) triples, counted in a 2 MiB bit set (the
// fourth byte of a 32-bit pixel is no colour and is ignored). Indexed8: distinct bytes.
// Other formats raise ELinearBitmap "Unsupported pixel format".
int32_t CountColors(const TLinearBitmap& bitmap);

}  // namespace pixtrel
