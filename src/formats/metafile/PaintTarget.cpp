#include "formats/metafile/PaintTarget.h"

namespace pixtrel {

uint8_t MixRop2(uint32_t operation, uint8_t paint, uint8_t picture) {
  const uint32_t table = operation - 1;
  const auto all = [table](int bit) { return static_cast<uint8_t>((table >> bit) & 1 ? 0xFF : 0); };
  const auto notPaint = static_cast<uint8_t>(~paint);
  const auto notPicture = static_cast<uint8_t>(~picture);
  return static_cast<uint8_t>((all(0) & notPaint & notPicture) | (all(1) & notPaint & picture) |
                              (all(2) & paint & notPicture) | (all(3) & paint & picture));
}

void TPaintTarget::PaintSpan(int64_t y, int64_t left, int64_t right, TColor color) {
  const uint8_t bgr[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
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
