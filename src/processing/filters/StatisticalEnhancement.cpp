#include "processing/filters/StatisticalEnhancement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Arithmetic.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/LinearBitmap.h"
#include "processing/filters/SquareWindow.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

// Summed-area tables of one channel's values and squared values: (width + 1) x (height + 1)
// entries, entry (x, y) holding the sums over all pixels left of x and above y.
class TChannelSums {
public:
  TChannelSums(const TLinearBitmap& bitmap, int32_t channel)
      : stride_(bitmap.Width() + 1),
        sums_(static_cast<size_t>(stride_) * (bitmap.Height() + 1)),
        squares_(sums_.size()) {
    const int32_t channels = bitmap.PixelSize();
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      const uint8_t* row = bitmap.Row(y) + channel;
      int64_t rowSum = 0, rowSquares = 0;
      for (int32_t x = 0; x < bitmap.Width(); ++x) {
        const int64_t v = row[static_cast<ptrdiff_t>(x) * channels];
        rowSum += v;
        rowSquares += v * v;
        At(sums_, x + 1, y + 1) = At(sums_, x + 1, y) + rowSum;
        At(squares_, x + 1, y + 1) = At(squares_, x + 1, y) + rowSquares;
      }
    }
  }
  // Sums over columns x0 ... x1 and rows y0 ... y1 (inclusive).
  int64_t Sum(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const { return Box(sums_, x0, y0, x1, y1); }
  int64_t SquareSum(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const { return Box(squares_, x0, y0, x1, y1); }

private:
  int64_t& At(std::vector<int64_t>& table, int32_t x, int32_t y) { return table[static_cast<size_t>(y) * stride_ + x]; }
  int64_t Get(const std::vector<int64_t>& table, int32_t x, int32_t y) const {
    return table[static_cast<size_t>(y) * stride_ + x];
  }
  int64_t Box(const std::vector<int64_t>& table, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    return Get(table, x1 + 1, y1 + 1) - Get(table, x0, y1 + 1) - Get(table, x1 + 1, y0) + Get(table, x0, y0);
  }

  int32_t stride_;
  std::vector<int64_t> sums_;
  std::vector<int64_t> squares_;
};

// One output sample from its window's statistics. The variance is clamped at 0: rounding may
// leave Σv² - n·m² a little below 0 for a flat window.
uint8_t EnhancedValue(int64_t f, int64_t sum, int64_t squareSum, int64_t n, double k, double globalMean) {
  if (sum == 0) return 0;
  const double m = static_cast<double>(sum) / static_cast<double>(n);
  const double variance =
      std::max(0.0, (static_cast<double>(squareSum) - static_cast<double>(n) * m * m) / static_cast<double>(n));
  const double s = std::sqrt(variance);
  if (s == 0) return static_cast<uint8_t>(RoundHalfEven(m));
  return ClampByte(m + (static_cast<double>(f) - m) * k * globalMean / s);
}

void EnhanceChannel(const TLinearBitmap& source, TLinearBitmap& output, int32_t channel, int32_t blockSize, double k) {
  const TChannelSums sums(source, channel);
  const int32_t width = source.Width(), height = source.Height();
  const double globalMean = static_cast<double>(sums.Sum(0, 0, width - 1, height - 1)) /
                            (static_cast<double>(width) * static_cast<double>(height));
  const TSquareWindow window(blockSize);
  const int32_t channels = source.PixelSize();
  ParallelFor(
      0, height - 1,
      [&](int32_t y) {
        const int32_t y0 = window.First(y), y1 = window.Last(y, height);
        const uint8_t* in = source.Row(y) + channel;
        uint8_t* out = output.Row(y) + channel;
        for (int32_t x = 0; x < width; ++x) {
          const int32_t x0 = window.First(x), x1 = window.Last(x, width);
          const int64_t n = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
          const ptrdiff_t at = static_cast<ptrdiff_t>(x) * channels;
          out[at] = EnhancedValue(in[at], sums.Sum(x0, y0, x1, y1), sums.SquareSum(x0, y0, x1, y1), n, k, globalMean);
        }
      },
      8);
}

}  // namespace

void StatisticalEnhancement(TLinearBitmap& bitmap, int32_t blockSize, double k) {
  RequireByteImage(bitmap);
  if (!bitmap.HasImage()) return;
  const int32_t size = std::min(std::max(blockSize, 1), 2 * std::max(bitmap.Width(), bitmap.Height()) + 2);
  TLinearBitmap result(bitmap);
  for (int32_t channel = 0; channel < bitmap.PixelSize(); ++channel) EnhanceChannel(bitmap, result, channel, size, k);
  bitmap.MoveFrom(result);
}

}  // namespace pixtrel
