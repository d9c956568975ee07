/*
 * Runs adaptive noise reduction on grey and colour bitmaps. AdaptiveFilterPlane takes a packed
 * copy of a plane as the read-only source and hands it to the pyramid or Gauss filter, which
 * writes into the plane. AdaptiveNoiseReduction handles an Indexed8 bitmap as one brightness
 * plane. It splits a Bgr24 bitmap into full-range Y, Cb and Cr, filters them, and merges the
 * result back into the bitmap. The brightness can be filtered at double size, then sampled back
 * and sharpened. Each chroma plane is filtered at half size and resized back.
 */
#include "processing/filters/adaptive/AdaptiveNoiseReduction.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "image/ProgressUpdate.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/adaptive/AdaptiveGaussFilter.h"
#include "processing/filters/adaptive/AdaptivePyramidFilter.h"
#include "processing/filters/adaptive/RoundedQuotient.h"
#include "processing/resize/DoubleBitmap.h"
#include "processing/resize/ResizeBitmap.h"

namespace pixtrel {

namespace {

std::vector<uint8_t> PackedCopy(const TLinearBitmap& plane) {
  const int32_t width = plane.Width();
  // The rows are packed without padding, so the filters can address the source as y × width + x.
  std::vector<uint8_t> pixels(size_t(width) * size_t(plane.Height()));
  for (int32_t y = 0; y < plane.Height(); ++y) std::memcpy(&pixels[size_t(y) * width], plane.RowAddress(y), width);
  return pixels;
}

// Takes the pixels at odd coordinates of a doubled plane: the places where DoubleBitmap put the
// original pixels.
void SampleOddPixels(const TLinearBitmap& doubled, TLinearBitmap& plane) {
  for (int32_t y = 0; y < plane.Height(); ++y) {
    const uint8_t* in = doubled.RowAddress(2 * y + 1);
    uint8_t* out = plane.RowAddress(y);
    // DoubleBitmap placed the original pixels at odd coordinates (2x + 1, 2y + 1), so reading them
    // there undoes the doubling.
    for (int32_t x = 0; x < plane.Width(); ++x) out[x] = in[2 * x + 1];
  }
}

// The 3 x 3 kernel (-2 -3 -2 / -3 C -3 / -2 -3 -2) with divisor C - 20 on interior pixels: it
// gives back the crispness that filtering at double size takes away.
void SharpenInterior(TLinearBitmap& plane, int32_t strength) {
  // The weights sum to centre - 12 - 8 = divisor, so a flat area keeps its value. For example,
  // strength 10 gives centre 120 and divisor 100, and all-50 neighbours give 50 × 100 / 100 = 50.
  // A strength of 90 or more gives centre 40 and divisor 20.
  const int32_t centre = std::max(130 - strength, 40);
  const int32_t divisor = centre - 20;
  const int32_t width = plane.Width(), height = plane.Height();
  // The 3 x 3 kernel needs one neighbour on every side.
  if (width < 3 || height < 3) return;
  // Neighbours are read from this copy, so pixels already sharpened do not feed into the ones
  // after them.
  const std::vector<uint8_t> source = PackedCopy(plane);
  for (int32_t y = 1; y < height - 1; ++y) {
    const uint8_t* above = &source[size_t(y - 1) * width];
    const uint8_t* row = above + width;
    const uint8_t* below = row + width;
    uint8_t* out = plane.RowAddress(y);
    for (int32_t x = 1; x < width - 1; ++x) {
      const int64_t sum = int64_t(centre) * row[x] - 3 * (row[x - 1] + row[x + 1] + above[x] + below[x]) -
                          2 * (above[x - 1] + above[x + 1] + below[x - 1] + below[x + 1]);
      // Rounding is applied to the magnitude, so a negative sum rounds the same way as its
      // positive counterpart.
      const int64_t magnitude = RoundedQuotient(sum < 0 ? -sum : sum, divisor);
      out[x] = ClampByte(sum < 0 ? -magnitude : magnitude);
    }
  }
}

void FilterBrightness(TLinearBitmap& plane, int32_t windowSize, int32_t strength, int32_t method, bool doubleSize,
                      const std::atomic<bool>* abort) {
  // Without DoubleSize, the plane is filtered at its own size and is neither sampled nor
  // sharpened.
  if (!doubleSize) return AdaptiveFilterPlane(plane, windowSize, method, strength, abort);
  TLinearBitmap doubled;
  DoubleBitmap(plane, doubled, 1);
  AdaptiveFilterPlane(doubled, windowSize, method, strength, abort);
  // Sampling back must follow the filtering, because filtering works on the doubled plane, and
  // sharpening then works on the result at the original size.
  SampleOddPixels(doubled, plane);
  SharpenInterior(plane, strength);
}

// Cb or Cr at half size; a plane with fewer than two columns or rows has no half.
void FilterChroma(TLinearBitmap& plane, int32_t windowSize, int32_t strength, int32_t method,
                  const std::atomic<bool>* abort) {
  const int32_t width = plane.Width(), height = plane.Height();
  if (width < 2 || height < 2) return;
  // Width / 2 rounds down. The second resize restores the exact original size, so the merge sees
  // planes of matching size.
  ResizeBitmapInPlace(plane, width / 2, height / 2, 1);
  AdaptiveFilterPlane(plane, windowSize, method, strength, abort);
  ResizeBitmapInPlace(plane, width, height, 1);
}

}  // namespace

void AdaptiveFilterPlane(TLinearBitmap& plane, int32_t windowSize, int32_t method, int32_t strength,
                         const std::atomic<bool>* abort) {
  // Zero weights everywhere: the Gauss widths would divide by zero, the pyramid keep every pixel.
  if (strength <= 0 || !plane.HasImage()) return;
  if (method != kAdaptivePyramid && method != kAdaptiveGauss) return;
  // Filtering reads the unfiltered pixels from this copy while it writes into the plane.
  const std::vector<uint8_t> source = PackedCopy(plane);
  if (method == kAdaptivePyramid) {
    // The pyramid takes half the window as its radius; for example, window 7 gives 3.
    TAdaptivePyramidFilterProcess process(source.data(), plane, strength, windowSize / 2, abort);
    process.Execute();
  } else {
    TAdaptiveGaussFilter filter(source.data(), plane, windowSize, static_cast<float>(strength), abort);
    filter.Execute();
  }
}

void AdaptiveNoiseReduction(TLinearBitmap& bitmap, int32_t windowSize, int32_t strength, int32_t chromaStrength,
                            int32_t method, bool doubleSize, const std::atomic<bool>* abort) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  // Setting the low bit makes the window odd: 4 becomes 5, and 5 stays 5.
  windowSize |= 1;
  const bool color = format == TPixelFormat::Bgr24;
  if (strength <= 0 && (!color || chromaStrength <= 0)) return;  // a colour round trip would change pixels
  if (!color) {
    FilterBrightness(bitmap, windowSize, strength, method, doubleSize, abort);
  } else {
    TPlaneTriple planes = SplitPlanesWithMatrix(bitmap, YCbCrFullMatrix);
    // If only ChromaStrength is positive, Y still goes through the split and merge but is not
    // filtered.
    if (strength > 0) FilterBrightness(planes[0], windowSize, strength, method, doubleSize, abort);
    if (chromaStrength > 0) {
      FilterChroma(planes[1], windowSize, chromaStrength, method, abort);
      FilterChroma(planes[2], windowSize, chromaStrength, method, abort);
    }
    // The inverse matrix turns the three planes back into Bgr24 pixels in the bitmap.
    MergeWithMatrix(planes[0], planes[1], planes[2], InverseYCbCrFullMatrix(), bitmap);
  }
  ProgressUpdate(100);
}

}  // namespace pixtrel
