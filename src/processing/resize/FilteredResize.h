#pragma once
// Separable resize with a line resampler (a windowed-sinc filter or a cubic spline), in linear
// light.
#include <cstdint>

#include "image/LinearBitmap.h"
#include "processing/resize/LineResampler.h"

namespace pixtrel {

// Resizes Source into Dest (not Source) at NewWidth x NewHeight: every channel's samples go
// through ToLinear (plain values for Gamma = 1), every row is resampled to the new width, the
// intermediate values are clamped to 0..255, every column is resampled to the new height, and
// the result goes back through FromLinear (rounded for Gamma = 1), below 0 giving 0 and from
// 255 up 255. 8-bit grey and 24-bit only (ELinearBitmap "Unsupported pixel format"); a palette
// is kept. A new size below 1 leaves Dest empty. Rows and columns run on all cores; progress
// is reported at 0 and 100, and at 50 between the two passes of a resampler that is not a tap
// filter (a tap filter runs both passes band by band).
void FilteredResize(const TLinearBitmap& source, int32_t newWidth, int32_t newHeight, double gamma, TLinearBitmap& dest,
                    const TLineResampler& resampler);

// The same, the result replacing Bitmap's pixels (unchanged on failure).
void FilteredResizeInPlace(TLinearBitmap& bitmap, int32_t newWidth, int32_t newHeight, double gamma,
                           const TLineResampler& resampler);

}  // namespace pixtrel
