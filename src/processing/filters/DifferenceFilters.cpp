/*
 * Edge filters: each interior sample becomes a measure of its difference to its four direct
 * neighbours in the same channel, and the image is then stretched to the full byte range.
 * ApplyToInterior runs the rows in parallel into a copy and gives it a zero border. Each filter
 * supplies only the per-sample measure, which it builds with NeighbourDifferences.
 */
#include "processing/filters/DifferenceFilters.h"

#include <algorithm>
#include <cstdlib>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// The four absolute (or squared) differences of the sample at `at` to the samples one pixel to
// the left, right, above and below.
template <typename Combine>
int32_t NeighbourDifferences(const uint8_t* at, ptrdiff_t pixelStep, ptrdiff_t rowStep, Combine combine) {
  const int32_t p = *at;
  return combine(p - at[-pixelStep]) + combine(p - at[pixelStep]) + combine(p - at[-rowStep]) +
         combine(p - at[rowStep]);
}

// Output = Measure(sample pointer) for interior samples, 0 on the border; computed into a copy
// so every difference reads the original pixels.
template <typename Measure>
void ApplyToInterior(TLinearBitmap& bitmap, Measure measure) {
  if (!bitmap.HasImage()) return;
  // Writing in place would let later samples read neighbours that are already filtered.
  TLinearBitmap result(bitmap);
  const int32_t width = bitmap.Width(), height = bitmap.Height();
  const int32_t channels = bitmap.PixelSize();
  const int32_t rowBytes = width * channels;
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        uint8_t* out = result.Row(y);
        // The first and last rows lack a neighbour above or below, and a row under three pixels
        // has no interior, so those rows are zero.
        if (y == 0 || y == height - 1 || width < 3) {
          std::fill(out, out + rowBytes, 0);
          return;
        }
        const uint8_t* in = bitmap.Row(y);
        std::fill(out, out + channels, 0);
        std::fill(out + rowBytes - channels, out + rowBytes, 0);
        // A pixel step of channels compares each byte with the same channel of the adjacent
        // pixels.
        for (int32_t i = channels; i < rowBytes - channels; ++i)
          out[i] = measure(in + i, channels, bitmap.BytesPerLine());
      },
      16);
  bitmap.MoveFrom(result);
}

}  // namespace

void DifferenceFilter(TLinearBitmap& bitmap) {
  RequireByteImage(bitmap);
  ApplyToInterior(bitmap, [](const uint8_t* at, ptrdiff_t pixelStep, ptrdiff_t rowStep) {
    // The largest sum is 4 x 255 = 1020, so the quarter always fits a byte; for example, a sum of
    // 10 gives 2.5, which rounds to 2.
    const int32_t sum = NeighbourDifferences(at, pixelStep, rowStep, [](int32_t d) { return std::abs(d); });
    // sum / 4 with halves to even.
    return static_cast<uint8_t>(RoundHalfEven(sum / 4.0));
  });
  StretchContrast(bitmap);
}

void SquareDifferenceFilter(TLinearBitmap& bitmap) {
  if (bitmap.PixelFormat() != TPixelFormat::Indexed8) RaiseUnsupportedBitmapFormat();
  ApplyToInterior(bitmap, [](const uint8_t* at, ptrdiff_t pixelStep, ptrdiff_t rowStep) {
    const int32_t sum = NeighbourDifferences(at, pixelStep, rowStep, [](int32_t d) { return d * d; });
    // 1020 = 4 x 255: the largest sum, 4 x 255 x 255 = 260100, maps to 255.
    return static_cast<uint8_t>(RoundHalfEven(sum / 1020.0));
  });
  StretchContrast(bitmap);
}

void StretchContrast(TLinearBitmap& bitmap) {
  if (!bitmap.HasImage()) return;
  const int32_t rowBytes = bitmap.Width() * bitmap.PixelSize();
  uint8_t low = 255, high = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const auto [rowLow, rowHigh] = std::minmax_element(bitmap.Row(y), bitmap.Row(y) + rowBytes);
    low = std::min(low, *rowLow);
    high = std::max(high, *rowHigh);
  }
  // When low == high the division below would be by zero; a flat image, such as the all-zero
  // output of an image under three pixels wide, stays as it is.
  if (low >= high) return;
  const int32_t range = high - low;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.Row(y);
    // Integer division rounds down: with low 10 and high 60, a byte of 35 becomes 25 x 255 / 50 =
    // 127.
    for (int32_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>((row[i] - low) * 255 / range);
  }
}

}  // namespace pixtrel
