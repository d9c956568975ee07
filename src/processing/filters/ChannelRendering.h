#pragma once
// Rows of a map rendered into a byte channel, four values at a time.
#include <cstdint>

#include "maps/FloatMap.h"
#include "processing/filters/ByteChannel.h"

namespace pixtrel {

// The rows of Map into the channel's rows FirstRow ... FirstRow + Map.Height() - 1, the bytes
// TFloatMap::ToBitmap gives in its linear mode over Min ... Max (Min <= Max): (value - Min) /
// (Max - Min) x 255, clamped to 0 ... 255 (NaN gives 0) and rounded, halves to even.
void RenderMapIntoChannel(const TFloatMap& map, double min, double max, const TByteChannel& channel, int32_t firstRow);
// The same for Count rows of Width values one after another.
void RenderRowsIntoChannel(const double* rows, int32_t width, int32_t count, double min, double max,
                           const TByteChannel& channel, int32_t firstRow);

}  // namespace pixtrel
