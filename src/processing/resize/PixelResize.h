#pragma once
// Nearest-neighbour resize: whole pixels are copied, in every pixel format.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Destination row y takes source row trunc(y x H / H'), column x source column
// trunc(x x W / W') (top-left aligned), computed exactly in integers. Dest (not Source) gets
// the new size and Source's palette. A width or height below 1 leaves Dest empty.
void PixelResize(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, TLinearBitmap& dest);
// The same, the result replacing Bitmap's pixels (unchanged on failure).
void PixelResizeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight);

}  // namespace pixtrel
