/*
 * Rebuilds every second row of an 8-bit or Bgr24 image from the rows beside it.
 */
#include "processing/manipulation/Deinterlace.h"

#include <algorithm>
#include <cstdlib>

#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

void BlendRow(const uint8_t* above, const uint8_t* below, uint8_t* row, int32_t bytes, int32_t threshold) {
  for (int32_t i = 0; i < bytes; ++i) {
    // Rounded mean: 10 and 13 give (10 + 13 + 1) >> 1 = 12.
    const int32_t mean = (above[i] + below[i] + 1) >> 1;
    if (threshold <= 0 || std::abs(mean - row[i]) >= threshold) row[i] = static_cast<uint8_t>(mean);
  }
}

}  // namespace

void Deinterlace(TLinearBitmap& bitmap, bool odd, int32_t threshold) {
  RequireByteImage(bitmap);
  const int32_t height = bitmap.Height();
  // A single row has no neighbour to rebuild it from.
  if (!bitmap.HasImage() || height < 2) return;
  const int32_t bytes = bitmap.Width() * bitmap.PixelSize();
  // Only rows of one field are written, and each reads rows of the other field, so the order of
  // the rows does not matter.
  for (int32_t y = odd ? 1 : 0; y < height; y += 2) {
    uint8_t* row = bitmap.Row(y);
    if (y == 0)
      std::copy_n(bitmap.Row(1), bytes, row);
    else if (y == height - 1)
      std::copy_n(bitmap.Row(y - 1), bytes, row);
    else
      BlendRow(bitmap.Row(y - 1), bitmap.Row(y + 1), row, bytes, threshold);
  }
}

}  // namespace pixtrel
