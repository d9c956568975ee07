#pragma once
// The samples of the smooth and sharpen tools: each footprint point's 3 x 3 neighbourhood,
// averaged or sharpened (reads clamped to the bitmap).
#include "processing/painting/PenSetup.h"

namespace pixtrel {

// Each sample: the per-channel mean of the 3 x 3 neighbourhood, round(sum / 9).
void PickSmoothedSamples(TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at);
// Each sample channel: clamp(round(((s + 8) x centre - the eight neighbours) / s), 0, 255) with
// s = round(min(128, 8 x Size)), so small brushes sharpen hardest.
void PickSharpenedSamples(TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at);

}  // namespace pixtrel
