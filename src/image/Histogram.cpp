/*
 * Counts the 8-bit samples of a clipped rectangle into histograms and derives statistics and clip
 * levels from the bins. HistogramOfRect splits the rows into blocks. Each block is counted into
 * its own TBlockCounts inside ParallelFor, so no counter is shared between blocks. The blocks are
 * then added to the histogram one after another on the calling thread. AddToHistogram counts into
 * a separate histogram and adds that, so the caller's bins keep what they held. RemapHistogram
 * copies Total over unchanged; the other query functions read only Bins.
 */
#include "image/Histogram.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Exceptions.h"
#include "base/multicore/MultiCoreProcessing.h"

namespace pixtrel {

namespace {

// Below this many samples one thread counts faster than a split would.
constexpr int64_t kSamplesPerBlock = 1 << 18;

// Four interleaved tables, so that runs of equal samples do not wait on one counter. A block
// never counts more than 2^31 samples (the image model's byte limit), so 32 bits suffice here.
struct TBlockCounts {
  // Zero-initialised, so a new block starts empty; AddTo merges the four tables, so which table
  // counts a sample does not matter.
  uint32_t Tables[4][256] = {};

  void Count(const uint8_t* samples, int64_t count, int32_t stride) {
    int64_t i = 0;
    // Sample k of each group of four goes to table k, so four equal samples in a row raise four
    // different counters.
    for (; i + 4 <= count; i += 4, samples += 4 * stride) {
      ++Tables[0][samples[0]];
      ++Tables[1][samples[stride]];
      ++Tables[2][samples[2 * stride]];
      ++Tables[3][samples[3 * stride]];
    }
    // The zero to three samples left over all go to table 0.
    for (; i < count; ++i, samples += stride) ++Tables[0][samples[0]];
  }

  void AddTo(THistogram& histogram) const {
    for (int32_t level = 0; level < 256; ++level) {
      // The first term is widened to 64 bits, so all three additions are done in 64 bits.
      const uint64_t sum = uint64_t{Tables[0][level]} + Tables[1][level] + Tables[2][level] + Tables[3][level];
      // Adds rather than stores, so several blocks accumulate into one histogram.
      histogram.Bins[static_cast<size_t>(level)] += sum;
      histogram.Total += sum;
    }
  }
};

void RequireHistogramFormat(const TLinearBitmap& bitmap, int32_t channel) {
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != TPixelFormat::Indexed8 && format != TPixelFormat::Bgr24 && format != TPixelFormat::Bgrx32)
    RaiseUnsupportedPixelFormat();
  // The channel is checked as a range; kChannelBlue..kChannelAllBytes are 0..3.
  if (channel < kChannelBlue || channel > kChannelAllBytes) throw Exception("Invalid channel");
}

// Counts rows First..Last of the clipped rectangle into Counts.
void CountRows(TBlockCounts& counts, const TLinearBitmap& bitmap, const TPixelRect& rect, int32_t channel,
               int32_t first, int32_t last) {
  const int32_t pixelSize = bitmap.PixelSize();
  // With one byte per pixel, or with all bytes asked for, a row is one contiguous run of samples.
  // Otherwise every pixelSize-th byte from the channel's offset is counted; red of Bgrx32, for
  // example, is bytes 2, 6, 10 and so on. An Indexed8 image takes the first path whatever the
  // channel.
  const bool everyByte = pixelSize == 1 || channel == kChannelAllBytes;
  const int64_t pixels = rect.Width();
  for (int32_t y = first; y <= last; ++y) {
    // Left is converted before the multiply, so the byte offset is computed in ptrdiff_t.
    const uint8_t* row = bitmap.Row(y) + static_cast<ptrdiff_t>(rect.Left) * pixelSize;
    if (everyByte)
      counts.Count(row, pixels * pixelSize, 1);
    else
      counts.Count(row + channel, pixels, pixelSize);
  }
}

}  // namespace

// Value-initialising sets all 256 bins and the total to zero.
void ClearHistogram(THistogram& histogram) { histogram = THistogram{}; }

void AddToHistogram(THistogram& histogram, const TLinearBitmap& bitmap, int32_t channel) {
  RequireHistogramFormat(bitmap, channel);
  // A separate histogram is needed because HistogramOfRect clears its target; counting straight
  // into Histogram would lose what it held.
  THistogram part;
  HistogramOfRect(part, bitmap, WholeImageRect(bitmap.Width(), bitmap.Height()), channel);
  for (size_t level = 0; level < 256; ++level) histogram.Bins[level] += part.Bins[level];
  histogram.Total += part.Total;
}

void BuildHistogram(THistogram& histogram, const TLinearBitmap& bitmap, int32_t channel) {
  ClearHistogram(histogram);
  AddToHistogram(histogram, bitmap, channel);
}

void HistogramOfRect(THistogram& histogram, const TLinearBitmap& bitmap, const TPixelRect& rect, int32_t channel) {
  RequireHistogramFormat(bitmap, channel);
  ClearHistogram(histogram);
  // An image without pixels leaves the histogram cleared, after the format and channel checks.
  if (!bitmap.HasImage()) return;
  const TPixelRect clipped = ClipRect(rect, bitmap.Width(), bitmap.Height());
  if (clipped.IsEmpty()) return;
  // With kChannelAllBytes every byte of a pixel is a sample, so a Bgrx32 row of 100 pixels gives
  // 400 samples; otherwise a row gives one sample per pixel.
  const int64_t samplesPerRow = int64_t{clipped.Width()} * (channel == kChannelAllBytes ? bitmap.PixelSize() : 1);
  const int64_t samples = samplesPerRow * clipped.Height();
  // One block per 2^18 samples, at least one, at most WorkerThreadCount(1, 16) and at most the row
  // count, so every block gets a row. For example, 1 000 000 samples over 500 rows give 1 000 000
  // / 262 144 = 3 blocks when three or more workers are returned.
  const int32_t blocks = static_cast<int32_t>(std::clamp<int64_t>(
      samples / kSamplesPerBlock, 1, std::min<int64_t>(WorkerThreadCount(1, 16), clipped.Height())));
  std::vector<TBlockCounts> counts(static_cast<size_t>(blocks));
  const int32_t rows = clipped.Height();
  ParallelFor(0, blocks - 1, [&](int32_t block) {
    // Block b covers rows floor(rows x b / blocks) through floor(rows x (b + 1) / blocks) - 1 from
    // the top, with the product formed in 64 bits. The blocks tile the rows without gap or
    // overlap: 10 rows in 3 blocks give rows 0-2, 3-5 and 6-9.
    const int32_t first = clipped.Top + static_cast<int32_t>(int64_t{rows} * block / blocks);
    const int32_t last = clipped.Top + static_cast<int32_t>(int64_t{rows} * (block + 1) / blocks) - 1;
    CountRows(counts[static_cast<size_t>(block)], bitmap, clipped, channel, first, last);
  });
  // Merged on the calling thread, one block at a time.
  for (const TBlockCounts& block : counts) block.AddTo(histogram);
}

uint64_t HistogramMax(const THistogram& histogram) {
  // An all-zero histogram gives 0.
  return *std::max_element(histogram.Bins.begin(), histogram.Bins.end());
}

int32_t HistogramMode(const THistogram& histogram) {
  // max_element returns the first largest bin, so ties go to the lower level, and an empty
  // histogram gives level 0.
  return static_cast<int32_t>(std::max_element(histogram.Bins.begin(), histogram.Bins.end()) - histogram.Bins.begin());
}

int32_t UsedLevels(const THistogram& histogram) {
  return static_cast<int32_t>(
      std::count_if(histogram.Bins.begin(), histogram.Bins.end(), [](uint64_t bin) { return bin != 0; }));
}

uint64_t HistogramSum(const THistogram& histogram, int32_t first, int32_t last) {
  // Out-of-range bounds are clamped to the bins. For example, -5..300 sums all 256 bins, and a
  // range with First > Last adds nothing and returns 0.
  first = std::max(first, 0);
  last = std::min(last, 255);
  uint64_t sum = 0;
  for (int32_t level = first; level <= last; ++level) sum += histogram.Bins[static_cast<size_t>(level)];
  return sum;
}

THistogramStats HistogramStats(const THistogram& histogram) {
  THistogramStats stats;
  uint64_t count = 0;
  double sum = 0;
  // Sentinels outside 0..255. Min takes the first non-empty level, and Max ends at the last
  // non-empty one because levels rise.
  int32_t min = 256, max = -1;
  for (int32_t level = 0; level < 256; ++level) {
    const uint64_t bin = histogram.Bins[static_cast<size_t>(level)];
    if (bin == 0) continue;
    min = std::min(min, level);
    max = level;
    count += bin;
    sum += static_cast<double>(bin) * level;
  }
  // With no samples the stats keep their zero defaults, and no division by zero is made.
  if (count == 0) return stats;
  stats.Min = min;
  stats.Max = max;
  stats.Mean = sum / static_cast<double>(count);
  double squares = 0;
  // Squared distances from the mean, summed in a second pass over Min..Max only, since the bins
  // outside that range are empty.
  for (int32_t level = min; level <= max; ++level) {
    const double d = level - stats.Mean;
    squares += static_cast<double>(histogram.Bins[static_cast<size_t>(level)]) * d * d;
  }
  // Divided by the count, not by count - 1. For example, one sample at 0 and one at 2 give mean 1
  // and deviation 1.
  stats.Deviation = std::sqrt(squares / static_cast<double>(count));
  return stats;
}

void RemapHistogram(THistogram& histogram, const std::array<uint8_t, 256>& lut) {
  THistogram remapped;
  // Total is kept, because remapping moves counts between bins without adding or dropping any.
  remapped.Total = histogram.Total;
  // Levels that map to the same bin add their counts there; a bin that no level maps to stays 0.
  for (size_t level = 0; level < 256; ++level) remapped.Bins[lut[level]] += histogram.Bins[level];
  histogram = remapped;
}

TClipLevels ClipLevels(const THistogram& histogram, double count) {
  int32_t black = -1, white = -1;
  double running = 0;
  for (int32_t level = 0; level < 256 && black < 0; ++level) {
    running += static_cast<double>(histogram.Bins[static_cast<size_t>(level)]);
    // The test is strictly greater, so with Count 0 Black is the lowest non-empty level. The loop
    // stops at the first level that passes Count.
    if (running > count) black = level;
  }
  running = 0;
  for (int32_t level = 255; level >= 0 && white < 0; --level) {
    running += static_cast<double>(histogram.Bins[static_cast<size_t>(level)]);
    if (running > count) white = level;
  }
  // If either scan never passed Count, or White is not above Black, the default range 0 / 255 is
  // returned. For example, all samples at level 7 give Black = White = 7, which falls into this
  // case.
  if (black < 0 || white < 0 || white <= black) return {};
  return {black, white};
}

}  // namespace pixtrel
