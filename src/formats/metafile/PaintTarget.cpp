/*
 * Mixes paint into the picture through raster-operation truth tables and paints clipped, mixed
 * single-colour spans.
 */
#include "formats/metafile/PaintTarget.h"

#include <array>

namespace pixtrel {

namespace {

// Bit I of Table gives each result bit whose input bits, the first input's highest, spell I.
template <size_t N>
uint8_t MixByTable(uint32_t table, const std::array<uint8_t, N>& inputs) {
  uint32_t result = 0;
  for (uint32_t index = 0; index < (1u << N); ++index) {
    if (((table >> index) & 1) == 0) continue;
    // Starting at 0xFF keeps the result within one byte, since each input is also taken through
    // its complement.
    uint32_t where = 0xFF;
    for (size_t k = 0; k < N; ++k) where &= ((index >> (N - 1 - k)) & 1) != 0 ? inputs[k] : ~uint32_t{inputs[k]};
    result |= where;
  }
  return static_cast<uint8_t>(result);
}

}  // namespace

uint8_t MixRop2(uint32_t operation, uint8_t paint, uint8_t picture) {
  // Operations are numbered from 1, so the table bit index is operation - 1.
  return MixByTable<2>(operation - 1, {paint, picture});
}

uint8_t MixRop3(uint8_t code, uint8_t brush, uint8_t bitmap, uint8_t picture) {
  return MixByTable<3>(code, {brush, bitmap, picture});
}

void TPaintTarget::PaintSpan(int64_t y, int64_t left, int64_t right, TColor color) {
  const uint8_t bgr[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  // Copy pen skips the table and writes the colour bytes directly.
  const bool copies = operation_ == rop2::kCopyPen;
  ForEachOpenRun(y, left, right, [&](int64_t from, int64_t to) {
    uint8_t* pixel = picture_.Row(static_cast<int32_t>(y)) + from * 3;
    for (int64_t x = from; x < to; ++x, pixel += 3) {
      if (copies) {
        pixel[0] = bgr[0], pixel[1] = bgr[1], pixel[2] = bgr[2];
        continue;
      }
      for (int channel = 0; channel < 3; ++channel) pixel[channel] = MixRop2(operation_, bgr[channel], pixel[channel]);
    }
  });
}

}  // namespace pixtrel
