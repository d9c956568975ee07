/*
 * Sharpens each byte channel by how far each pixel lies from the mean of its square neighbourhood.
 * StatisticalEnhancement clamps the window size and copies the bitmap. It then runs EnhanceChannel
 * once per channel, in order, and every channel shares one progress counter. EnhanceChannel takes
 * the channel's mean over the whole image and then handles output rows in parallel. For each row,
 * TWindowRowSums gives column-wise running sums over that row's window, so every pixel's window
 * sum and square sum come from two subtractions. Reads always come from the untouched bitmap and
 * writes go to the copy, which replaces the bitmap at the end.
 */
#include "processing/filters/StatisticalEnhancement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Arithmetic.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "image/RowProgress.h"
#include "processing/filters/SquareWindow.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// Sums of one channel's values and squared values over the window rows of one output row, per
// column, accumulated along the row: entry x holds the sums over columns 0 ... x - 1.
struct TWindowRowSums {
  std::vector<int64_t> sums, squares;

  TWindowRowSums(const TLinearBitmap& bitmap, int32_t channel, int32_t top, int32_t bottom)
      : sums(bitmap.Width() + 1, 0), squares(bitmap.Width() + 1, 0) {
    const int32_t width = bitmap.Width(), channels = bitmap.PixelSize();
    // First each column is summed down the window rows top ... bottom. The running sums along the
    // row then turn any column range into one subtraction.
    std::vector<int64_t> columnSums(width, 0), columnSquares(width, 0);
    for (int32_t y = top; y <= bottom; ++y) {
      const uint8_t* row = bitmap.Row(y) + channel;
      for (int32_t x = 0; x < width; ++x) {
        // The values are 64-bit because a square is up to 65025, and a window of many rows times
        // that overflows 32 bits.
        const int64_t v = row[static_cast<ptrdiff_t>(x) * channels];
        columnSums[x] += v;
        columnSquares[x] += v * v;
      }
    }
    for (int32_t x = 0; x < width; ++x) {
      sums[x + 1] = sums[x] + columnSums[x];
      squares[x + 1] = squares[x] + columnSquares[x];
    }
  }
};

// One output sample from its window's statistics. The variance is clamped at 0 so that a rounding
// error in Σv² - n·m² can never reach the square root as a negative number.
uint8_t EnhancedValue(int64_t f, int64_t sum, int64_t squareSum, int64_t n, double k, double globalMean) {
  // Samples are unsigned bytes, so a zero sum means every sample in the window is 0.
  if (sum == 0) return 0;
  const double m = static_cast<double>(sum) / static_cast<double>(n);
  const double variance =
      std::max(0.0, (static_cast<double>(squareSum) - static_cast<double>(n) * m * m) / static_cast<double>(n));
  const double s = std::sqrt(variance);
  if (s == 0) return static_cast<uint8_t>(RoundHalfEven(m));
  // For example, m = 100, f = 120, k = 0.1, M = 128 and s = 16 give 100 + 20 × 0.1 × 128 / 16 =
  // 116.
  return ClampByte(m + (static_cast<double>(f) - m) * k * globalMean / s);
}

double ChannelMean(const TLinearBitmap& bitmap, int32_t channel) {
  int64_t sum = 0;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.Row(y) + channel;
    for (int32_t x = 0; x < bitmap.Width(); ++x) sum += row[static_cast<ptrdiff_t>(x) * bitmap.PixelSize()];
  }
  // The divisor is computed in doubles so that Width × Height cannot overflow 32 bits.
  return static_cast<double>(sum) / (static_cast<double>(bitmap.Width()) * static_cast<double>(bitmap.Height()));
}

void EnhanceChannel(const TLinearBitmap& source, TLinearBitmap& output, int32_t channel, int32_t blockSize, double k,
                    TRowProgress& progress) {
  const double globalMean = ChannelMean(source, channel);
  const int32_t width = source.Width(), height = source.Height();
  const TSquareWindow window(blockSize);
  const int32_t channels = source.PixelSize();
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        // The window is clipped at the edges. For example, blockSize 15 gives before = after = 7,
        // so row y = 2 uses rows 0 ... 9.
        const int32_t y0 = window.First(y), y1 = window.Last(y, height);
        const TWindowRowSums rowSums(source, channel, y0, y1);
        const uint8_t* in = source.Row(y) + channel;
        uint8_t* out = output.Row(y) + channel;
        for (int32_t x = 0; x < width; ++x) {
          const int32_t x0 = window.First(x), x1 = window.Last(x, width);
          // N counts only the pixels inside the clipped window, so border pixels average over
          // fewer samples.
          const int64_t n = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
          const int64_t sum = rowSums.sums[x1 + 1] - rowSums.sums[x0];
          const int64_t squares = rowSums.squares[x1 + 1] - rowSums.squares[x0];
          const ptrdiff_t at = static_cast<ptrdiff_t>(x) * channels;
          out[at] = EnhancedValue(in[at], sum, squares, n, k, globalMean);
        }
        progress.StepDone();
      },
      8);
}

}  // namespace

void StatisticalEnhancement(TLinearBitmap& bitmap, int32_t blockSize, double k) {
  RequireByteImage(bitmap);
  if (!bitmap.HasImage()) return;
  // The size is at least 1. A window of 2 × max(W, H) + 2 already reaches past every border from
  // any pixel, so clamping larger sizes down leaves the clipped windows unchanged.
  const int32_t size = std::min(std::max(blockSize, 1), 2 * std::max(bitmap.Width(), bitmap.Height()) + 2);
  // Every window must see the original pixels, so the results go into this copy and not into the
  // bitmap being read.
  TLinearBitmap result(bitmap);
  TRowProgress progress(static_cast<int64_t>(bitmap.PixelSize()) * bitmap.Height());
  for (int32_t channel = 0; channel < bitmap.PixelSize(); ++channel)
    EnhanceChannel(bitmap, result, channel, size, k, progress);
  bitmap.MoveFrom(result);
}

}  // namespace pixtrel
