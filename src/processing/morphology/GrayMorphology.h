#pragma once
// Grey-level erosion, dilation, opening and closing with a flat structuring element, on 8-bit
// images and, channel by channel, on colour images.
//
// The element is an Indexed8 image; its non-zero pixels belong to it. It is not reflected:
// element pixel (originX + j, originY + i) pairs with image pixel (x + j, y + i). Image
// positions outside the image are left out of the minimum or maximum, so a pixel whose element
// reaches only outside the image becomes 255 (erosion) or 0 (dilation).
//
// Without dest (or with dest == &bitmap) the result replaces the bitmap's pixels; otherwise it
// goes to dest, which takes the bitmap's size, format and palette. The source is never read
// after it has been overwritten. Large images are split over the cores by rows.
// Gray16 raises ELinearBitmap "Unsupported pixel format"; an element that is not Indexed8
// raises the same.
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Minimum over the element.
void Erode(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest, int32_t originY);
// Maximum over the element.
void Dilate(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest, int32_t originY);
// Erode, then dilate the result; reports progress 0, 50 and 100.
void Open(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest, int32_t originY);
// Dilate, then erode the result; reports progress 0, 50 and 100.
void Close(TLinearBitmap& bitmap, const TLinearBitmap& element, int32_t originX, TLinearBitmap* dest, int32_t originY);

}  // namespace pixtrel
