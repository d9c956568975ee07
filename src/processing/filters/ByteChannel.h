#pragma once
// One byte channel of an 8-bit or 24-bit image, which the channel filters work on in place.
#include <cstddef>
#include <cstdint>

namespace pixtrel {

// Width x Height samples, Step bytes apart, in rows Stride bytes apart.
struct TByteChannel {
  uint8_t* Pixels;
  ptrdiff_t Stride;
  int32_t Step;
  int32_t Width;
  int32_t Height;
  uint8_t* Row(int32_t y) const { return Pixels + y * Stride; }
};

}  // namespace pixtrel
