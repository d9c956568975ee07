/*
 * Converts bitmap rows into doubles for the maps. Callers gate the format once with
 * CheckSampleFormat, then call ReadSampleRow for each row, with a Dest buffer of Width doubles.
 */
#include "maps/BitmapSamples.h"

#include <cstring>

#include "base/Exceptions.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

bool HasSamples(const TLinearBitmap& bitmap) noexcept {
  const TPixelFormat format = bitmap.PixelFormat();
  return format == TPixelFormat::Indexed8 || format == TPixelFormat::Gray16 || format == TPixelFormat::Bgr24;
}

void CheckSampleFormat(const TLinearBitmap& bitmap) {
  if (!HasSamples(bitmap)) RaiseUnsupportedPixelFormat();
}

void ReadSampleRow(const TLinearBitmap& bitmap, int32_t y, double* dest) {
  const uint8_t* row = bitmap.Row(y);
  const int32_t width = bitmap.Width();
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::Indexed8:
      for (int32_t x = 0; x < width; ++x) dest[x] = row[x];
      break;
    case TPixelFormat::Gray16:
      for (int32_t x = 0; x < width; ++x) {
        uint16_t value;
        // memcpy reads the two bytes without needing uint16_t alignment.
        std::memcpy(&value, row + 2 * x, 2);  // little-endian on every supported machine
        dest[x] = value;
      }
      break;
    case TPixelFormat::Bgr24:
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* pixel = row + 3 * x;
        // The weights sum to 6, so results stay within 0..255; B 30, G 60, R 90 gives (180 + 180 +
        // 30) / 6 = 65.
        dest[x] = (2.0 * pixel[2] + 3.0 * pixel[1] + pixel[0]) / 6.0;
      }
      break;
    // Reached only when the format was not checked first.
    default: RaiseUnsupportedPixelFormat();
  }
}

}  // namespace pixtrel
