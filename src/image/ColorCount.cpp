/*
 * Counts distinct colours. 24- and 32-bit pixels are counted in a bit set with one bit per
 * possible triple; every other format goes through a histogram of all bytes, and the number of
 * used levels is returned.
 */
#include "image/ColorCount.h"

#include <vector>

#include "image/Histogram.h"

namespace pixtrel {

namespace {

int32_t CountTriples(const TLinearBitmap& bitmap) {
  // 2^24 bits in 262144 words of 64 bits: word key >> 6, bit key & 63.
  std::vector<uint64_t> seen((1u << 24) / 64, 0);
  const int32_t pixelSize = bitmap.PixelSize();
  int32_t count = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* pixel = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, pixel += pixelSize) {
      // Only bytes 0..2 form the key; the stride is PixelSize, so byte 3 of a Bgrx32 pixel is
      // skipped. Example: bytes (1, 2, 3) give key 0x030201.
      const uint32_t key = pixel[0] | (pixel[1] << 8) | (static_cast<uint32_t>(pixel[2]) << 16);
      uint64_t& word = seen[key >> 6];
      const uint64_t bit = uint64_t{1} << (key & 63);
      if ((word & bit) == 0) {
        word |= bit;
        ++count;
      }
    }
  }
  return count;
}

}  // namespace

int32_t CountColors(const TLinearBitmap& bitmap) {
  if (bitmap.PixelFormat() == TPixelFormat::Bgr24 || bitmap.PixelFormat() == TPixelFormat::Bgrx32)
    return CountTriples(bitmap);
  THistogram histogram;
  BuildHistogram(histogram, bitmap, kChannelAllBytes);  // raises for the other formats
  return UsedLevels(histogram);
}

}  // namespace pixtrel
