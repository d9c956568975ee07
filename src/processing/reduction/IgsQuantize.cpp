/*
 * Quantises image channels while carrying the lost fraction forward (IGS), and uses this to cut a
 * Bgr24 image down to a colour budget. QuantizeChannel does the per-sample work, and IGSQuantize
 * chooses which byte offsets it walks. ReduceColors searches a total level count, split over the
 * channels by SplitLevels, for the finest result within MaxColors. IGSReduce turns that result
 * into a palette image.
 */
#include "processing/reduction/IgsQuantize.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "image/Color.h"
#include "image/ColorCount.h"
#include "image/Histogram.h"
#include "image/PaletteMapping.h"

namespace pixtrel {

namespace {

constexpr int32_t kAllChannels = kChannelAllBytes;
// SplitLevels(6) gives two levels per channel and SplitLevels(768) gives 256 each: the coarsest
// and the exact ends of the search.
constexpr int32_t kFewestSplitLevels = 6;
constexpr int32_t kMostSplitLevels = 768;

// One channel's walk over all pixels in raster order, the carry running across row ends.
void QuantizeChannel(TLinearBitmap& bitmap, int32_t levels, int32_t offset) {
  const double step = 256.0 / levels;
  const int32_t highest = static_cast<int32_t>(255 * levels / 256);
  const double levelValue = 255.0 / highest;
  // Example with 4 levels: step 64, highest 3, levelValue 85, scale about 0.753. Three samples of
  // 200 give sums 150.6, 173.2 and 195.8, hence levels 2, 2, 3 and bytes 170, 170, 255. At 256
  // levels every factor is 1 and the carry stays 0, so the bytes are unchanged.
  const double scale = step / levelValue;
  const int32_t pixelSize = bitmap.PixelSize();
  double previous = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* sample = bitmap.Row(y) + offset;
    for (int32_t x = 0; x < bitmap.Width(); ++x, sample += pixelSize) {
      double sum = scale * *sample;
      // The carry is the fraction of a level left in the previous sum. A sum already above the top
      // level takes none, so it cannot climb past it.
      if (sum / step <= levels - 1) sum += step * (previous / step - std::floor(previous / step));
      const double level = std::trunc(sum / step);
      *sample = ClampByte(levelValue * level);
      // Stored with its carry included, which lets the fraction build up until it adds a whole
      // level.
      previous = sum;
    }
  }
}

}  // namespace

void IGSQuantize(TLinearBitmap& bitmap, int32_t levels, int32_t channel) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
  if (channel < 0 || channel > kAllChannels) throw Exception("Invalid channel");
  levels = std::clamp(levels, 2, 256);
  // An Indexed8 pixel is one byte, so Channel is ignored for it.
  if (format == TPixelFormat::Indexed8) return QuantizeChannel(bitmap, levels, 0);
  if (channel != kAllChannels) return QuantizeChannel(bitmap, levels, channel);
  // Only bytes 0 to 2 are walked, so the fourth byte of Bgrx32 is untouched. Each channel starts
  // with no carry.
  for (int32_t c = 0; c < 3; ++c) QuantizeChannel(bitmap, levels, c);
}

TSplitLevels SplitLevels(int32_t totalLevels) {
  const int32_t b = totalLevels / 3;
  // Example: 256 gives (85, 86, 85) and 257 gives (85, 86, 86).
  switch (totalLevels % 3) {
    case 0: return {b, b, b};
    case 1: return {b, b + 1, b};
    default: return {b, b + 1, b + 1};
  }
}

void IGSQuantizeSplit(TLinearBitmap& bitmap, int32_t totalLevels) {
  const TSplitLevels split = SplitLevels(totalLevels);
  IGSQuantize(bitmap, split.blue, kChannelBlue);
  IGSQuantize(bitmap, split.green, kChannelGreen);
  IGSQuantize(bitmap, split.red, kChannelRed);
}

int32_t ReduceColors(TLinearBitmap& bitmap, int32_t maxColors, TLinearBitmap* dest) {
  TLinearBitmap& target = dest != nullptr ? *dest : bitmap;
  if (bitmap.PixelFormat() == TPixelFormat::Indexed8) {
    if (dest != nullptr) *dest = bitmap;
    // Quantised after the copy, so Bitmap keeps its values when Dest is given.
    IGSQuantize(target, maxColors, kAllChannels);
    return CountColors(target);
  }
  if (bitmap.PixelFormat() != TPixelFormat::Bgr24) RaiseUnsupportedPixelFormat();
  // Enough levels for 256 per channel leave every byte as it is: an image that already fits
  // keeps its colours exactly.
  const int32_t present = CountColors(bitmap);
  if (present <= maxColors) {
    if (dest != nullptr) *dest = bitmap;
    return present;
  }
  // The search starts at 256 total levels between 6 and 768. Lower is raised only to totals that
  // fit, and Upper only to totals that do not.
  int32_t lower = kFewestSplitLevels, upper = kMostSplitLevels, total = 256;
  TLinearBitmap trial;
  int32_t colors = 0;
  for (;;) {
    // Every trial starts again from the original, because quantising loses information.
    trial = bitmap;
    IGSQuantizeSplit(trial, total);
    colors = CountColors(trial);
    if (colors <= maxColors) {
      // Stops on an exact hit, at the finest total, or when no integer lies between this fitting
      // total and the nearest failing one.
      if (colors == maxColors || total >= kMostSplitLevels || upper == total + 1) break;
      lower = total;
      total = (upper + lower) / 2;
    } else {
      if (total <= kFewestSplitLevels) break;  // two levels per channel: nothing coarser to try
      upper = total;
      total = (total + lower) / 2;
    }
  }
  // The loop leaves only after a fitting trial, except at the six-level stop, whose count can
  // exceed MaxColors.
  target.MoveFrom(trial);
  return colors;
}

void IGSReduce(TLinearBitmap& bitmap, int32_t maxColors) {
  if (bitmap.PixelFormat() == TPixelFormat::Bgrx32) bitmap.ConvertTo(TPixelFormat::Bgr24);
  // Indexed8 and other formats return unchanged.
  if (bitmap.PixelFormat() != TPixelFormat::Bgr24) return;
  const int32_t colors = ReduceColors(bitmap, maxColors);
  TPalette palette;
  CollectPalette(bitmap, palette, colors);
  MapToPalette(bitmap, palette.data());
}

}  // namespace pixtrel
