#pragma once
// Strong reduction: every destination pixel is the mean of the block of source pixels it covers.
#include <cstdint>
#include <memory>

#include "image/LinearBitmap.h"

namespace pixtrel {

// Fills Dest (sized by the caller, same format as Source, not Source itself) with block means.
// Along an axis of source length n and destination length m the step is (n - 1) / (m - 1);
// output i covers the source indices after output i - 1's last up to round(i x step), output 0
// index 0 only. A destination one pixel long covers the whole source length, and an output
// never covers fewer than one index. The mean is round(sum / count) with 64-bit sums, or with
// Gamma != 1 FromLinear of the mean linear value. 8-bit grey and 24-bit only (ELinearBitmap
// "Unsupported pixel format").
void BoxDownsample(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);

// The same reduction fed with the source rows one at a time, top to bottom, holding one row of
// column sums instead of the whole source: for sources made row by row. Dest is sized and
// formatted by the caller, no higher than the source (whose rows then cover disjoint spans);
// each AddRow takes the next source row (SourceWidth pixels) and completes a destination row
// when it ends that row's span. Gives BoxDownsample's bytes.
class TBoxRowReducer {
public:
  TBoxRowReducer(int32_t sourceWidth, int32_t sourceHeight, TLinearBitmap& dest, double gamma);
  ~TBoxRowReducer();
  TBoxRowReducer(const TBoxRowReducer&) = delete;
  TBoxRowReducer& operator=(const TBoxRowReducer&) = delete;

  void AddRow(const uint8_t* row);

private:
  struct TState;

  TLinearBitmap& dest_;
  std::unique_ptr<TState> state_;
  int32_t sourceRow_ = 0;
  int32_t destRow_ = 0;
};

}  // namespace pixtrel
