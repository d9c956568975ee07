#pragma once
// The colour an image shows most, the default background of rotations.
#include "image/Color.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

// Per-channel histogram mode (the smallest value on ties): a grey 8-bit image gives (m, m, m)
// of its most frequent level, another 8-bit image the palette colour of its most frequent
// index, a 24-bit image the most frequent red, green and blue taken separately. Other formats
// raise ELinearBitmap "Unsupported pixel format"; an empty bitmap gives black.
TColor DominantColor(const TLinearBitmap& bitmap);

// The palette index whose colour is nearest to Color (squared distance; the first on ties).
uint8_t NearestPaletteIndex(const TLinearBitmap& bitmap, TColor color);

}  // namespace pixtrel
