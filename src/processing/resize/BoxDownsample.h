#pragma once
// Strong reduction: every destination pixel is the mean of the block of source pixels it covers.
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

}  // namespace pixtrel
