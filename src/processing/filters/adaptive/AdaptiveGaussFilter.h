#pragma once
// The Gauss kernel of the adaptive noise reduction: a WindowSize x WindowSize Gaussian whose
// widths along rows and columns shrink where the local deviation in that direction is large, so
// that flat parts are smoothed strongly and detail little.
#include <atomic>
#include <cstdint>

#include "image/LinearBitmap.h"
#include "processing/filters/adaptive/AdaptiveRowProcess.h"
#include "processing/filters/adaptive/GaussKernelCache.h"

namespace pixtrel {

class TAdaptiveGaussFilter : public TAdaptiveRowProcess {
public:
  // Source: a copy of Dest's pixels (packed rows of Dest's width); Dest an Indexed8 plane.
  // WindowSize odd and >= 1; Strength > 0. Abort, when given, is polled before each row.
  TAdaptiveGaussFilter(const uint8_t* source, TLinearBitmap& dest, int32_t windowSize, float strength,
                       const std::atomic<bool>* abort = nullptr);

  // Computes the two deviation maps side by side, then filters rows f ... H - f - 1 (f =
  // WindowSize div 2); pixels closer than f to the border keep the source's value.
  void Execute();

  const TLinearBitmap& HorizontalDeviation() const { return horizontalDeviation_; }
  const TLinearBitmap& VerticalDeviation() const { return verticalDeviation_; }
  const TGaussKernelCache& KernelCache() const { return kernelCache_; }

protected:
  void FilterRow(int32_t y) override;

private:
  TLinearBitmap horizontalDeviation_;
  TLinearBitmap verticalDeviation_;
  TGaussKernelCache kernelCache_;
  const uint8_t* source_;
  TLinearBitmap& dest_;
  int32_t windowSize_;
};

}  // namespace pixtrel
