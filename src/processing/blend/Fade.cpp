/*
 * Blends an operation's result (Current) with the image from before it (Previous) into Result, one
 * byte at a time. Every fade first checks the pair and, unless Result is Current, allocates Result
 * like Current. The uniform and gradient fades then run a per-byte rule over all rows in parallel
 * through ForEachByte. The uniform fade reads a precomputed table; the gradient fade reads a ramp
 * the caller made with GradientEnds and MakeFadeRamp. The selection fade feathers a copy of the
 * mask, hands the blend to BlendThroughMask, and then puts back Current's palette.
 */
#include "processing/blend/Fade.h"

#include <algorithm>
#include <cmath>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/selection/BlendThroughMask.h"
#include "processing/selection/FeatherMask.h"

namespace pixtrel {

namespace {

// Number of rows handed to ParallelFor as one block.
constexpr int32_t kRowsPerBlock = 16;

void CheckPair(const TLinearBitmap& previous, const TLinearBitmap& current) {
  if (previous.Width() != current.Width() || previous.Height() != current.Height()) RaiseInvalidBitmapSize();
  const TPixelFormat format = current.PixelFormat();
  if (previous.PixelFormat() != format || (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24))
    RaiseUnsupportedPixelFormat();
}

// Result gets Current's geometry and palette (nothing changes when Result is Current).
void PrepareResult(const TLinearBitmap& current, TLinearBitmap& result) {
  if (&result == &current) return;
  result.Allocate(current.Width(), current.Height(), current.PixelFormat());
  if (current.Palette() != nullptr) std::copy_n(current.Palette(), kPaletteEntryCount, result.Palette());
}

// Halves round to even: 127.5 gives 128 and 128.5 also gives 128.
uint8_t RoundedByte(double value) { return static_cast<uint8_t>(RoundHalfEven(value)); }

// Runs ByteRule(p, c, x, pixel index) over every byte of every row on all cores.
template <typename TByteRule>
void ForEachByte(const TLinearBitmap& previous, const TLinearBitmap& current, TLinearBitmap& result,
                 TByteRule byteRule) {
  const int32_t width = current.Width(), channels = current.PixelSize();
  ParallelFor(
      0, current.Height() - 1,
      [&](int32_t y) {
        const uint8_t* p = previous.Row(y);
        const uint8_t* c = current.Row(y);
        uint8_t* r = result.Row(y);
        for (int32_t x = 0; x < width; ++x)
          for (int32_t k = 0; k < channels; ++k) {
            // Byte offset of channel k of pixel x: in Bgr24, x = 2 and k = 1 give 7. Indexed8 has
            // one channel, so palette indices are blended as plain numbers.
            const int32_t at = x * channels + k;
            r[at] = byteRule(p[at], c[at], x, y);
          }
      },
      kRowsPerBlock);
}

}  // namespace

void FadeUniform(const TLinearBitmap& previous, const TLinearBitmap& current, TFadeMode mode, double opacity,
                 TLinearBitmap& result) {
  CheckPair(previous, current);
  // For example, opacity 25 gives x = 0.25, so All maps p = 100 and c = 200 to 75 + 50 = 125.
  const double x = opacity / 100;
  // One table per mode: every (previous, current) pair of bytes is computed once.
  std::vector<uint8_t> table(256 * 256);
  for (int32_t p = 0; p < 256; ++p)
    for (int32_t c = 0; c < 256; ++c) {
      double value = 0;
      switch (mode) {
        case TFadeMode::All: value = p * (1 - x) + c * x; break;
        case TFadeMode::Darkest: value = std::min(c, p) * x + p * (1 - x); break;
        case TFadeMode::Lightest: value = std::max(c, p) * x + p * (1 - x); break;
        // This throws before PrepareResult, so Result is not touched for an unsupported mode.
        default: throw Exception("Not implemented");
      }
      table[static_cast<size_t>(p) * 256 + c] = RoundedByte(value);
    }
  PrepareResult(current, result);
  ForEachByte(previous, current, result,
              [&](uint8_t p, uint8_t c, int32_t, int32_t) { return table[static_cast<size_t>(p) * 256 + c]; });
}

TGradientEnds GradientEnds(TFadeMode mode, int32_t width, int32_t height, const TFadeSelection& selection) {
  const bool vertical = mode == TFadeMode::VerticalGradient;
  // Without a selection the ramp spans the whole image, top to bottom or left to right.
  if (!selection.exists) return vertical ? TGradientEnds{0, 0, 0, height - 1} : TGradientEnds{0, 0, width - 1, 0};
  if (vertical) return {selection.left, selection.top, selection.right, selection.bottom};
  return {selection.right, selection.top, selection.left, selection.bottom};
}

TFadeRamp MakeFadeRamp(int32_t width, int32_t height, const TGradientEnds& ends) {
  TFadeRamp ramp{width, height, std::vector<double>(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0))};
  const double dx = ends.bx - ends.ax, dy = ends.by - ends.ay;
  // The floor of 1 avoids a division by zero when A and B coincide.
  const double length = std::max(std::sqrt(dx * dx + dy * dy), 1.0);
  const double ux = dx / length, uy = dy / length;
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        // Each task writes only its own row, so the parallel writes never overlap.
        double* row = ramp.values.data() + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
          // The projection onto the unit vector, divided by the length again, gives the fraction
          // of the way from A to B. For A (0, 0), B (0, 99) and y = 49, that is 49 / 99 ≈ 0.49.
          const double along = ((x - ends.ax) * ux + (y - ends.ay) * uy) / length;
          row[x] = std::clamp(along, 0.0, 1.0);
        }
      },
      kRowsPerBlock);
  return ramp;
}

void FadeGradient(const TLinearBitmap& previous, const TLinearBitmap& current, const TFadeRamp& ramp, double opacity,
                  TLinearBitmap& result) {
  CheckPair(previous, current);
  if (ramp.width != current.Width() || ramp.height != current.Height()) RaiseInvalidBitmapSize();
  // Below one half the ramp runs from Current to Previous and the opacity pulls both ends
  // towards their mean; above it the roles swap, so 100 mirrors 0.
  double x = opacity / 100;
  const bool swapped = x > 0.5;
  if (swapped) x = 1 - x;
  // Opacity 30 gives d = 0.6. At a ramp value of 0 the byte is 0.4c + 0.3(p + c). At opacity 50, d
  // is 1 and every byte is the mean.
  const double d = 2 * x;
  PrepareResult(current, result);
  ForEachByte(previous, current, result, [&](uint8_t p, uint8_t c, int32_t px, int32_t py) {
    const double first = swapped ? c : p, second = swapped ? p : c;
    const double at = ramp.At(px, py);
    return RoundedByte((first * at + second * (1 - at)) * (1 - d) + d * (first + second) / 2);
  });
}

void FadeSelectionBoundaries(const TLinearBitmap& previous, const TLinearBitmap& current,
                             const TLinearBitmap& selectionMask, double opacity, TLinearBitmap& result) {
  CheckPair(previous, current);
  // Feathering works on this copy, so the caller's mask is never changed.
  TLinearBitmap mask(selectionMask);
  // Opacity 10 gives a feather of 20 and a threshold of 21. Opacity 0 skips feathering and uses
  // threshold 1.
  const int32_t feather = RoundToInt(2 * opacity);
  if (feather > 0) FeatherMask(mask, feather);
  BlendThroughMask(previous, current, mask, feather + 1, result);
  // The blend gives Result Previous's palette; a fade result always shows Current's.
  if (&result != &current && current.Palette() != nullptr)
    std::copy_n(current.Palette(), kPaletteEntryCount, result.Palette());
}

}  // namespace pixtrel
