/*
 * Pushes each Bgr24 pixel's channels away from, or toward, its weighted grey by a factor, one row
 * per task in parallel, either in place or in a copy.
 */
#include "processing/manipulation/Saturate.h"

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

void SaturateRow(uint8_t* bgr, int32_t width, double factor) {
  for (int32_t x = 0; x < width; ++x, bgr += 3) {
    // For B 0, G 0, R 255 the grey is 85; a factor of 2 gives R 425, clamped to 255, and G and B
    // -85, clamped to 0.
    const double gray = (2.0 * bgr[2] + 3.0 * bgr[1] + bgr[0]) / 6.0;
    for (int32_t c = 0; c < 3; ++c) bgr[c] = ClampByte(gray + factor * (bgr[c] - gray));
  }
}

}  // namespace

void Saturate(TLinearBitmap& source, TLinearBitmap* dest, double factor) {
  if (source.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  TLinearBitmap* target = &source;
  // A dest equal to &source is treated as in-place work.
  if (dest && dest != &source) {
    *dest = source;
    target = dest;
  }
  if (!target->HasImage()) return;
  ParallelFor(
      0, target->Height() - 1, [&](int32_t y) { SaturateRow(target->Row(y), target->Width(), factor); }, 16);
}

}  // namespace pixtrel
