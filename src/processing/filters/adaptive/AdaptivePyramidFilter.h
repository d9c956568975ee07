#pragma once
// The pyramid kernel of the adaptive noise reduction: a (2r + 1)^2 window whose weights fall off
// linearly from the centre, faster along the direction in which the window's gradient is steep,
// so that edges are smoothed along and not across.
#include <atomic>
#include <cstdint>

#include "image/LinearBitmap.h"
#include "processing/filters/adaptive/AdaptiveRowProcess.h"

namespace pixtrel {

// The largest pyramid radius: the window is at most 15 x 15.
inline constexpr int32_t kMaxPyramidRadius = 7;

// Filters rows of Dest (an Indexed8 plane) from Source (a copy of Dest's pixels, packed rows of
// Dest's width). Columns and rows closer than Radius to the border are not touched.
class TAdaptivePyramidFilterProcess : public TAdaptiveRowProcess {
public:
  // Raises Exception "Pyramid window size must be 3 ... 15" unless 1 <= Radius <= 7. Abort,
  // when given, is polled before each row; once set the run ends with EAbort.
  TAdaptivePyramidFilterProcess(const uint8_t* source, TLinearBitmap& dest, int32_t strength, int32_t radius,
                                const std::atomic<bool>* abort = nullptr);

  // All rows that have a whole window: Radius ... H - Radius - 1.
  void Execute();

protected:
  void FilterRow(int32_t y) override;

private:
  const uint8_t* source_;
  TLinearBitmap& dest_;
  int32_t strength_;
  int32_t radius_;
};

}  // namespace pixtrel
