/*
 * Applies a per-pixel Gaussian whose kernel is chosen by the pixel's horizontal and vertical
 * deviation. Execute must first build both deviation maps and copy the source into Dest, because
 * FilterRow reads the maps and only overwrites interior pixels. RunRows then calls FilterRow for
 * the rows far enough from the border, and each call looks its kernels up in the shared cache.
 */
#include "processing/filters/adaptive/AdaptiveGaussFilter.h"

#include <cstring>

#include "base/Exceptions.h"
#include "processing/filters/adaptive/DeviationMaps.h"
#include "processing/filters/adaptive/RoundedQuotient.h"

namespace pixtrel {

TAdaptiveGaussFilter::TAdaptiveGaussFilter(const uint8_t* source, TLinearBitmap& dest, int32_t windowSize,
                                           float strength, const std::atomic<bool>* abort)
    : TAdaptiveRowProcess(abort),
      kernelCache_(windowSize, strength),
      source_(source),
      dest_(dest),
      windowSize_(windowSize) {}

void TAdaptiveGaussFilter::Execute() {
  const int32_t width = dest_.Width(), height = dest_.Height();
  RunBothJoined([&] { DeviationMap(source_, width, height, windowSize_, true, horizontalDeviation_); },
                [&] { DeviationMap(source_, width, height, windowSize_, false, verticalDeviation_); });
  // This copy is what leaves pixels within f of the border holding the source values, because
  // FilterRow never writes them.
  for (int32_t y = 0; y < height; ++y) std::memcpy(dest_.RowAddress(y), source_ + int64_t(y) * width, width);
  const int32_t f = windowSize_ / 2;
  // If the window does not fit inside the image, only the copy is kept. For example, window 5 (f =
  // 2) with height 4 gives 4 - 2 - 1 = 1 < 2.
  if (height - f - 1 < f || width - f - 1 < f) return;
  RunRows(f, height - f - 1, WorkerThreadCount(2, 16));
}

void TAdaptiveGaussFilter::FilterRow(int32_t y) {
  const int32_t f = windowSize_ / 2;
  const int32_t width = dest_.Width();
  const int64_t stride = width;
  const uint8_t* horizontal = horizontalDeviation_.RowAddress(y);
  const uint8_t* vertical = verticalDeviation_.RowAddress(y);
  uint8_t* out = dest_.RowAddress(y);
  for (int32_t x = f; x < width - f; ++x) {
    const TGaussKernel& kernel = kernelCache_.Kernel(horizontal[x], vertical[x]);
    // A kernel whose weights sum to 0 leaves the copied source pixel in place.
    if (kernel.Sum == 0) continue;
    const uint16_t* weight = kernel.Weights.data();
    const uint8_t* row = source_ + (y - f) * stride + (x - f);
    uint64_t weightedSum = 0;
    for (int32_t t = 0; t < windowSize_; ++t, row += stride)
      for (int32_t u = 0; u < windowSize_; ++u) weightedSum += uint64_t(*weight++) * row[u];
    // The weights are 16-bit and the samples are bytes; dividing the sum by the kernel's sum with
    // rounding normalises the result back to a byte.
    out[x] = static_cast<uint8_t>(RoundedQuotient(int64_t(weightedSum), kernel.Sum));
  }
}

}  // namespace pixtrel
