#pragma once
// Erosion and dilation of one chosen value in an 8-bit image (selection masks), and the
// one-pixel grow of the selection tools. The element's pixels equal to Value belong to it; its
// origin is (width div 2, height div 2). Results are Value or its bitwise complement.
// Without dest (or with dest == &bitmap) the result replaces the pixels; otherwise it goes to
// dest with the bitmap's size and palette. Formats other than Indexed8 raise Exception
// "Unsupported bitmap format".
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// A pixel stays Value unless an element offset meets an image pixel (inside the image) that is
// not Value; then it becomes ~Value.
void BinaryErode(TLinearBitmap& bitmap, const TLinearBitmap& element, uint8_t value, TLinearBitmap* dest);
// Every pixel equal to Value stamps the element (inside the image) with Value onto a result that
// starts as ~Value everywhere.
void BinaryDilate(TLinearBitmap& bitmap, const TLinearBitmap& element, uint8_t value, TLinearBitmap* dest);
// Every zero pixel with a non-zero 4-neighbour becomes 255.
void GrowOnePixel(TLinearBitmap& bitmap, TLinearBitmap* dest);

}  // namespace pixtrel
