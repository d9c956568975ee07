/*
 * Blends After over Before pixel by pixel, with a weight looked up from the mask value in a
 * 256-entry table built once from the threshold, and writes the rows in parallel. The inputs are
 * checked before anything is allocated. Dest is reallocated only when it is not After, so in place
 * the fully selected pixels can be skipped.
 */
#include "processing/selection/BlendThroughMask.h"

#include <array>
#include <cmath>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"

namespace pixtrel {

namespace {

bool SameSize(const TLinearBitmap& a, const TLinearBitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

void CheckInputs(const TLinearBitmap& before, const TLinearBitmap& after, const TLinearBitmap& mask) {
  const TPixelFormat format = before.PixelFormat();
  const bool supported = format == TPixelFormat::Indexed8 || format == TPixelFormat::Bgr24;
  if (!supported || after.PixelFormat() != format || mask.PixelFormat() != TPixelFormat::Indexed8 ||
      !SameSize(before, after) || !SameSize(before, mask))
    RaiseUnsupportedPixelFormat();
}

// Weight of After for each mask value below the threshold (1 at and above it).
std::array<double, 256> AfterWeights(int32_t threshold) {
  std::array<double, 256> weights;
  for (int32_t m = 0; m < 256; ++m) {
    if (m >= threshold) {
      weights[m] = 1;
      continue;
    }
    // The ratio is taken in float, then widened: with threshold 128, mask 64 gives 0.5 and mask
    // 127 gives 0.9921875. A threshold of 0 or less never reaches this line, since every m is at
    // least that large.
    const float c = static_cast<float>(m) / static_cast<float>(threshold);
    weights[m] = c;
  }
  return weights;
}

}  // namespace

void BlendThroughMask(const TLinearBitmap& before, const TLinearBitmap& after, const TLinearBitmap& mask,
                      int32_t threshold, TLinearBitmap& dest) {
  CheckInputs(before, after, mask);
  const std::array<double, 256> weights = AfterWeights(threshold);
  const int32_t width = before.Width(), channels = before.PixelSize();
  if (&dest != &after) {
    dest.Allocate(before.Width(), before.Height(), before.PixelFormat());
    if (before.Palette() != nullptr) std::copy_n(before.Palette(), kPaletteEntryCount, dest.Palette());
  }
  // When Dest is After, pixels of weight 1 already hold their result, and each channel of After is
  // read before the same byte is overwritten.
  const bool inPlace = &dest == &after;
  ParallelFor(
      0, before.Height() - 1,
      [&](int32_t y) {
        const uint8_t* b = before.Row(y);
        const uint8_t* a = after.Row(y);
        const uint8_t* m = mask.Row(y);
        uint8_t* d = dest.Row(y);
        for (int32_t x = 0; x < width; ++x) {
          const double c = weights[m[x]];
          const int32_t at = x * channels;
          // The common cases, a selection's inside and outside, need no arithmetic.
          if (c == 1) {
            if (!inPlace)
              for (int32_t k = 0; k < channels; ++k) d[at + k] = a[at + k];
            continue;
          }
          if (c == 0) {
            for (int32_t k = 0; k < channels; ++k) d[at + k] = b[at + k];
            continue;
          }
          // nearbyint follows the current rounding mode, which by default rounds to nearest even:
          // Before 100, After 201 and c 0.5 give 150.5, stored as 150.
          for (int32_t k = 0; k < channels; ++k)
            d[at + k] = static_cast<uint8_t>(std::nearbyint((1 - c) * b[at + k] + c * a[at + k]));
        }
      },
      16);
}

}  // namespace pixtrel
