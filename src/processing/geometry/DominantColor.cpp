#include "processing/geometry/DominantColor.h"

#include <algorithm>
#include <array>

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

using THistogram = std::array<int64_t, 256>;

uint8_t Mode(const THistogram& histogram) {
  return static_cast<uint8_t>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
}

}  // namespace

TColor DominantColor(const TLinearBitmap& bitmap) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24)
    throw ELinearBitmap("Unsupported pixel format");
  if (!bitmap.HasImage()) return 0;
  const int32_t channels = bitmap.PixelSize();
  std::array<THistogram, 3> histograms{};
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, row += channels)
      for (int32_t c = 0; c < channels; ++c) ++histograms[static_cast<size_t>(c)][row[c]];
  }
  if (format == TPixelFormat::Bgr24) return MakeColor(Mode(histograms[2]), Mode(histograms[1]), Mode(histograms[0]));
  const uint8_t index = Mode(histograms[0]);
  if (bitmap.IsGrayScale()) return MakeColor(index, index, index);
  return PaletteEntryColor(bitmap.Palette()[index]);
}

uint8_t NearestPaletteIndex(const TLinearBitmap& bitmap, TColor color) {
  const TPaletteEntry* palette = bitmap.Palette();
  if (!palette) throw ELinearBitmap("Unsupported pixel format");
  int32_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (int32_t i = 0; i < kPaletteEntryCount; ++i) {
    const int64_t r = palette[i].Red - RedOf(color), g = palette[i].Green - GreenOf(color),
                  b = palette[i].Blue - BlueOf(color);
    const int64_t distance = r * r + g * g + b * b;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace pixtrel
