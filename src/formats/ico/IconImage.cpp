/*
 * Computes the padded row sizes of an icon image, allocates its zeroed blocks, and reads palette
 * indexes out of packed colour rows.
 */
#include "formats/ico/IconImage.h"

#include "base/Exceptions.h"
#include "base/TextFormat.h"

namespace pixtrel {

namespace {
int64_t PaddedTo4(int64_t bytes) { return (bytes + 3) & ~int64_t{3}; }
}  // namespace

TIconImage::TIconImage(int32_t width, int32_t height, int32_t bitCount)
    : width_(width), height_(height), bitCount_(bitCount) {
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    RaiseUnsupportedPixelFormat(" (" + IntToStr(bitCount) + ")");
  // Example: width 10 at 4 bits gives (40 + 7) / 8 = 5 bytes, padded to 8. Its mask row is 16 / 8
  // = 2 bytes, padded to 4.
  xorRowSize_ = PaddedTo4((int64_t{width} * bitCount + 7) / 8);
  andRowSize_ = PaddedTo4(((int64_t{width} + 7) & ~int64_t{7}) / 8);
  andBits_.assign(static_cast<size_t>(AndSize()), 0);
  xorBits_.assign(static_cast<size_t>(XorSize() + 1), 0);
  palette_.assign(static_cast<size_t>(PaletteSize()), 0);
}

int32_t TIconImage::IndexAt(int32_t x, int32_t r) const noexcept {
  const uint8_t* row = XorRow(r);
  switch (bitCount_) {
    // One bit per pixel, most significant bit first: x = 9 reads bit 6 of byte 1.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default: return row[x];
  }
}

}  // namespace pixtrel
