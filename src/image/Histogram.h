#pragma once
// Histograms of 8-bit samples: 256 bins and their total, counted in 64 bits so that no image
// the model can hold overflows a bin. Counting splits the rows over the processor cores.
#include <array>
#include <cstdint>

#include "image/LinearBitmap.h"
#include "image/PixelRect.h"

namespace pixtrel {

struct THistogram {
  std::array<uint64_t, 256> Bins{};
  uint64_t Total = 0;
};

// Which bytes a histogram counts: the blue, green or red byte of 24-bit (and 32-bit) pixels,
// or every byte. An 8-bit image has one byte per pixel: every channel counts it.
enum THistogramChannel : int32_t {
  kChannelBlue = 0,
  kChannelGreen = 1,
  kChannelRed = 2,
  kChannelAllBytes = 3,
};

void ClearHistogram(THistogram& histogram);
// Adds the chosen bytes of every pixel. Indexed8, Bgr24 and Bgrx32; anything else raises
// ELinearBitmap "Unsupported pixel format"; a channel outside 0..3 raises "Invalid channel".
void AddToHistogram(THistogram& histogram, const TLinearBitmap& bitmap, int32_t channel);
// Clear, then add.
void BuildHistogram(THistogram& histogram, const TLinearBitmap& bitmap, int32_t channel);
// Clear, then add the pixels of Rect clipped to the image (an empty clip counts nothing).
void HistogramOfRect(THistogram& histogram, const TLinearBitmap& bitmap, const TPixelRect& rect, int32_t channel);

// The largest bin count.
uint64_t HistogramMax(const THistogram& histogram);
// The first level with the largest count.
int32_t HistogramMode(const THistogram& histogram);
// Number of non-empty bins.
int32_t UsedLevels(const THistogram& histogram);
// Sum of the bins First..Last (clamped to 0..255; nothing when First > Last).
uint64_t HistogramSum(const THistogram& histogram, int32_t first, int32_t last);

struct THistogramStats {
  int32_t Min = 0;       // lowest non-empty level
  int32_t Max = 0;       // highest non-empty level
  double Deviation = 0;  // population standard deviation
  double Mean = 0;
};
// All zero for an empty histogram.
THistogramStats HistogramStats(const THistogram& histogram);

// Moves every bin i to bin Lut[i].
void RemapHistogram(THistogram& histogram, const std::array<uint8_t, 256>& lut);

struct TClipLevels {
  int32_t Black = 0;
  int32_t White = 255;
};
// Black: the first level at which the count from level 0 upwards exceeds Count; White: the
// first level at which the count from level 255 downwards exceeds Count. When either count
// never exceeds Count (an empty or very small histogram), or the two meet so that no range is
// left (one level only), the full range 0 / 255 is returned: stretching then means nothing.
TClipLevels ClipLevels(const THistogram& histogram, double count);

// The share of the pixels that ClipLevels leaves out on each side (0.01 %).
inline double ClipCount(const THistogram& histogram) { return static_cast<double>(histogram.Total) / 10000.0; }

}  // namespace pixtrel
