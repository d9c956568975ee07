#pragma once
// Writing colours through the brush footprint: the one place that knows how a pixel of each
// format takes a colour, blended with the footprint's weights when the brush is feathered.
#include "processing/painting/PenSetup.h"

namespace pixtrel {

// Every footprint pixel around At takes Color (blended with its weight when Feather > 0).
void PaintFootprint(const TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint at, TColor color);
// Every footprint pixel around At takes its sample (blended likewise).
void WriteSamples(const TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint at);

}  // namespace pixtrel
