/*
 * Sets every byte of an Indexed8 or Bgr24 image to 0 or 255 by comparing it with a level, one row
 * per task in parallel, in place or in a copy.
 */
#include "processing/manipulation/Threshold.h"

#include "base/multicore/MultiCoreProcessing.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

void Threshold(TLinearBitmap& source, int32_t level, TLinearBitmap* dest) {
  RequireByteImage(source);
  TLinearBitmap* target = &source;
  if (dest && dest != &source) {
    *dest = source;
    target = dest;
  }
  if (!target->HasImage()) return;
  // The count covers every channel, so each channel is judged alone; with level 128, 128 becomes 0
  // and 129 becomes 255.
  const int32_t bytes = target->Width() * target->PixelSize();
  ParallelFor(
      0, target->Height() - 1,
      [&](int32_t y) {
        uint8_t* row = target->Row(y);
        for (int32_t i = 0; i < bytes; ++i) row[i] = row[i] > level ? 255 : 0;
      },
      16);
}

}  // namespace pixtrel
