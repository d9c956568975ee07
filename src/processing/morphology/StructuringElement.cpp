/*
 * Builds 3 x 3 Indexed8 structuring elements. The cross is the filled square with its four corners
 * set to the complement, so 255 gives 0 corners.
 */
#include "processing/morphology/StructuringElement.h"

namespace pixtrel {

TLinearBitmap SquareElement(uint8_t value) {
  TLinearBitmap element(3, 3, TPixelFormat::Indexed8);
  element.Fill(value);
  return element;
}

TLinearBitmap CrossElement(uint8_t value) {
  TLinearBitmap element = SquareElement(value);
  const uint8_t corner = static_cast<uint8_t>(~value);
  for (int32_t y : {0, 2})
    for (int32_t x : {0, 2}) element.Row(y)[x] = corner;
  return element;
}

}  // namespace pixtrel
