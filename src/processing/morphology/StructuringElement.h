#pragma once
// The 3 x 3 structuring elements the program uses. An element is an 8-bit image: a pixel
// belongs to it when it is non-zero (grey operations) or equal to a chosen value (binary ones).
#include <cstdint>

#include "image/LinearBitmap.h"

namespace pixtrel {

// All nine pixels Value, the four corners ~Value: with 255 the five-pixel cross.
TLinearBitmap CrossElement(uint8_t value);
// All nine pixels Value.
TLinearBitmap SquareElement(uint8_t value);

}  // namespace pixtrel
