/*
 * Finds the colour an 8-bit or 24-bit image shows most, from byte histograms, and the palette
 * entry closest to a given colour. Deskew takes the first as its default background, and Rotate
 * uses the second to fill a colour palette's background row.
 */
#include "processing/geometry/DominantColor.h"

#include "base/Exceptions.h"
#include "image/Histogram.h"

namespace pixtrel {

TColor DominantColor(const TLinearBitmap& bitmap) {
  const TPixelFormat format = bitmap.PixelFormat();
  // The format is tested before emptiness, so an empty bitmap of another format still raises.
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  if (!bitmap.HasImage()) return 0;
  if (format == TPixelFormat::Bgr24) {
    THistogram blue, green, red;
    BuildHistogram(blue, bitmap, kChannelBlue);
    BuildHistogram(green, bitmap, kChannelGreen);
    BuildHistogram(red, bitmap, kChannelRed);
    // The three modes are taken independently, so the result may be a colour that no single pixel
    // has.
    return MakeColor(static_cast<uint8_t>(HistogramMode(red)), static_cast<uint8_t>(HistogramMode(green)),
                     static_cast<uint8_t>(HistogramMode(blue)));
  }
  THistogram histogram;
  BuildHistogram(histogram, bitmap, kChannelAllBytes);
  const auto index = static_cast<uint8_t>(HistogramMode(histogram));
  if (bitmap.IsGrayScale()) return MakeColor(index, index, index);
  return PaletteEntryColor(bitmap.Palette()[index]);
}

uint8_t NearestPaletteIndex(const TLinearBitmap& bitmap, TColor color) {
  const TPaletteEntry* palette = bitmap.Palette();
  if (!palette) RaiseUnsupportedPixelFormat();
  int32_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (int32_t i = 0; i < kPaletteEntryCount; ++i) {
    const int64_t r = palette[i].Red - RedOf(color), g = palette[i].Green - GreenOf(color),
                  b = palette[i].Blue - BlueOf(color);
    const int64_t distance = r * r + g * g + b * b;
    // Strict less-than keeps the lowest index on ties.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace pixtrel
