/*
 * Implements the two padding entry points. Each fills the new area with the mean of the original
 * samples, then hands the buffer to SoftenPaddingSeams with the old and new sizes.
 */
#include "processing/restoration/PeriodicPadding.h"

#include <algorithm>
#include <cstring>

#include "image/LinearBitmap.h"
#include "maps/FloatMap.h"
#include "maps/Fourier.h"

namespace pixtrel {

namespace {

double PlaneMean(const TLinearBitmap& plane) {
  // A 64-bit sum keeps large planes of bright pixels from overflowing.
  int64_t sum = 0;
  for (int32_t y = 0; y < plane.Height(); ++y) {
    const uint8_t* row = plane.Row(y);
    for (int32_t x = 0; x < plane.Width(); ++x) sum += row[x];
  }
  return static_cast<double>(sum) / (static_cast<double>(plane.Width()) * plane.Height());
}

}  // namespace

void PadPlaneToPowerOfTwo(TLinearBitmap& plane) {
  const int32_t width = plane.Width();
  const int32_t height = plane.Height();
  const auto newWidth = static_cast<int32_t>(NextPowerOfTwo(width));
  const auto newHeight = static_cast<int32_t>(NextPowerOfTwo(height));
  // Sizes already at powers of two return before the mean is computed, so such a plane stays
  // untouched; 100 x 64 becomes 128 x 64.
  if (newWidth == width && newHeight == height) return;
  const uint8_t mean = ClampByte(RoundHalfEven(PlaneMean(plane)));
  TLinearBitmap padded(newWidth, newHeight, TPixelFormat::Indexed8);
  if (plane.Palette() != nullptr) std::copy(plane.Palette(), plane.Palette() + kPaletteEntryCount, padded.Palette());
  // Filling before copying the rows leaves the mean only outside the original Width x Height.
  padded.Fill(mean);
  for (int32_t y = 0; y < height; ++y) std::memcpy(padded.Row(y), plane.Row(y), static_cast<size_t>(width));
  // The seams are softened in place over the padded rows, with BytesPerLine as the row stride.
  SoftenPaddingSeams(padded.Row(0), padded.BytesPerLine(), width, height, newWidth, newHeight, mean);
  plane.MoveFrom(padded);
}

void PadMapToSquare(TFloatMap& map, int32_t size) {
  const int32_t width = map.Width();
  const int32_t height = map.Height();
  if (width == size && height == size) return;
  double sum = 0;
  for (int64_t i = 0; i < map.Count(); ++i) sum += map.Elements()[i];
  const double mean = sum / static_cast<double>(map.Count());
  // The canvas grows anchored at the top left with the mean in the new elements, the same layout
  // the byte path builds, and the stride is Size because the map is now square.
  map.ResizeCanvas(size, size, mean, 0, 0);
  SoftenPaddingSeams(map.Elements(), size, width, height, size, size, mean);
}

}  // namespace pixtrel
